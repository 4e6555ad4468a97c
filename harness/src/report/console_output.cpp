/*
 * Report pieces are built as strings and handed to one Output. A PaintedText gathers plain and
 * coloured parts in order, and ConsoleOutput turns them into output either by wrapping the
 * coloured parts in escape sequences or by switching console attributes around them. The summary
 * takes that path; test names, results blocks and the start line are uncoloured and go straight to
 * the Output.
 */
#include "report/console_output.hpp"

#include <algorithm>
#include <cstdio>

#include "support/lossy_text.hpp"

namespace harness {

PaintedText& PaintedText::plain(std::string_view text) {
    parts_.push_back({std::string(text), std::nullopt});
    return *this;
}

PaintedText& PaintedText::coloured(std::string_view text, Colour colour) {
    parts_.push_back({std::string(text), colour});
    return *this;
}

std::string ConsoleOutput::escaped(std::string_view text, Colour colour) const {
    const std::string* start =
        colour_.terminal ? &colour_.terminal->foreground[static_cast<int>(colour)] : nullptr;
    // Without a start sequence the reset is left out too, so an uncoloured report holds no escape
    // bytes.
    if (start == nullptr || start->empty()) {
        return std::string(text);
    }
    std::string piece = *start;
    piece += text;
    piece += colour_.terminal->reset;
    return piece;
}

void ConsoleOutput::write(const PaintedText& text) {
    // Escape sequences win when both ways are set; attributes are used for a console without them.
    if (colour_.console && !colour_.terminal) {
        // An attribute change is not part of the text, so it has to fall between writes. Plain
        // parts collect here and are flushed before the next coloured part, which keeps the parts
        // in order: plain, plain, red, plain makes three writes.
        std::string pending;
        for (const PaintedText::Part& part : text.parts_) {
            if (!part.colour) {
                pending += part.text;
                continue;
            }
            if (!pending.empty()) {
                out_.write(pending);
                pending.clear();
            }
            colour_.console->show_colour(static_cast<int>(*part.colour));
            out_.write(part.text);
            colour_.console->restore_saved();
        }
        if (!pending.empty()) {
            out_.write(pending);
        }
        return;
    }
    std::string whole;
    for (const PaintedText::Part& part : text.parts_) {
        whole += part.colour ? escaped(part.text, *part.colour) : part.text;
    }
    out_.write(whole);
}

std::string ConsoleOutput::test_name_text(const TestRecord& record) {
    std::string_view label;
    // An ignored test gets no label, whatever else its record says. Otherwise the first match
    // wins: a test that should fail and is also compile-only shows "should fail".
    if (!record.ignore) {
        if (record.expected_failure.mode != ExpectedFailure::Mode::no) {
            label = "should fail";
        } else if (record.expects_compile_error) {
            label = "compile fail";
        } else if (record.compile_only) {
            label = "compile";
        }
    }
    std::string text = "test ";
    text += record.name;
    if (!label.empty()) {
        text += " - ";
        text += label;
    }
    text += " ... ";
    return text;
}

void ConsoleOutput::write_results_block(const std::vector<TalliedTest>& tests,
                                        std::string_view title) {
    std::string heading = "\n";
    heading += title;
    heading += ":\n";
    out_.write(heading);

    std::string outputs;
    for (const TalliedTest& test : tests) {
        // Tests that printed nothing get no section, and when no test printed anything the whole
        // outputs part is dropped, leaving the two headings back to back.
        if (test.output.empty()) {
            continue;
        }
        outputs += "---- ";
        outputs += test.record->name;
        outputs += " stdout ----\n";
        outputs += lossy_text(test.output);
        outputs += '\n';
    }
    if (!outputs.empty()) {
        out_.write("\n");
        out_.write(outputs);
    }

    out_.write(heading);
    // The views borrow the names held by the records, so the records must stay unchanged until the
    // list is built. Sorting the views leaves the caller's vector in its own order. The order is
    // by bytes: "t10" comes before "t2".
    std::vector<std::string_view> names;
    names.reserve(tests.size());
    for (const TalliedTest& test : tests) {
        names.push_back(test.record->name);
    }
    std::sort(names.begin(), names.end());
    std::string list;
    for (std::string_view name : names) {
        list += "    ";
        list += name;
        list += '\n';
    }
    out_.write(list);
}

void ConsoleOutput::write_summary(const RunTally& tally) {
    PaintedText line;
    line.plain("\ntest result: ");
    if (tally.failed == 0) {
        line.coloured("ok", Colour::green);
    } else {
        line.coloured("FAILED", Colour::red);
    }
    line.plain(". " + std::to_string(tally.passed) + " passed; " + std::to_string(tally.failed) +
               " failed; " + std::to_string(tally.ignored) + " ignored; " +
               std::to_string(tally.measured) + " measured; " + std::to_string(tally.filtered_out) +
               " filtered out; finished in " + seconds_text(tally.exec_time, 2) + "s\n\n");
    write(line);
}

void ConsoleOutput::write_running_long(const TestRecord& record) {
    std::string text = "test ";
    text += record.name;
    text += " has been running for over 60 seconds\n";
    out_.write(text);
}

void ConsoleOutput::write_run_started(std::size_t test_count,
                                      std::optional<std::uint64_t> shuffle_seed) {
    std::string text = "\nrunning " + std::to_string(test_count);
    text += test_count == 1 ? " test" : " tests";
    if (shuffle_seed) {
        text += " (shuffle seed: " + std::to_string(*shuffle_seed) + ")";
    }
    text += '\n';
    out_.write(text);
}

std::string seconds_text(std::chrono::nanoseconds time, int decimals) {
    // The buffer bounds the result: snprintf cuts a longer text at 63 characters. 1,234,000,000 ns
    // with two decimals gives "1.23".
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, std::chrono::duration<double>(time).count());
    return text;
}

}  // namespace harness
