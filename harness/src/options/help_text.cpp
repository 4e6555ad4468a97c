/*
 * Builds the help output: a usage line, a row for each described option, then the fixed closing
 * text. Each table entry becomes a HelpRow that layout_help_row sets in two columns. option_column
 * writes the left one; the description is trimmed, split into lines and packed word by word into
 * the right one.
 */
#include "options/help_text.hpp"

#include <algorithm>
#include <vector>

#include "options/option_table.hpp"

namespace harness {

namespace {

constexpr std::size_t description_column = 24;
// With the 24 columns before it, a row stays within 78 characters unless a single word is longer
// than a piece.
constexpr std::size_t piece_width = 54;

// Printed after the rows as it stands, line breaks included.
constexpr std::string_view closing_text =
    R"(The FILTER string is tested against the name of all tests, and only those
tests whose names contain the filter are run. Multiple filter strings may
be passed, which will run all tests matching any of the filters.

By default, all tests are run in parallel. This can be altered with the
--test-threads flag when running tests (set it to 1).

By default, the tests are run in alphabetical order. Use --shuffle to run
the tests in random order. Pass the generated "shuffle seed" to
--shuffle-seed to run the tests in the same order again. Note that
--shuffle and --shuffle-seed do not affect whether the tests are run in
parallel.

All tests have their standard output and standard error captured by default.
This can be overridden with the --no-capture flag to a value other than "0".
Logging is not captured by default.

Test Attributes:

    .test_fn = f      - A test record: f is a function that takes no arguments
    .bench_fn = f     - A benchmark record: f is a function that takes one
                        argument, the benchmark driver harness::Bencher&
    .expected_failure - A test that passes only if it fails: set it to
                        harness::ExpectedFailure::yes(), or to
                        harness::ExpectedFailure::containing("text") to also
                        require that the failure message contains "text"
    .ignore = true    - An ignored test: normal runs skip it, and --ignored or
                        --include-ignored runs it (.ignore_message may say why)
)";

// A fixed ASCII set, so the result does not depend on the locale and the bytes of UTF-8 characters
// never count as space.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Widths count characters, not bytes: UTF-8 continuation bytes add nothing.
std::size_t width(std::string_view text) {
    // A continuation byte has 10 as its top two bits, which the mask leaves as 0x80. "é" is the
    // bytes C3 A9: C3 counts, A9 does not, so its width is 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The result is a view into `text`, as are the pieces from split_lines and split_words, so the
// text must outlive them.
std::string_view trim(std::string_view text) {
    while (!text.empty() && is_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        // On the last line `end` is npos, and substr cuts the oversized length to what is left.
        // Empty text therefore gives one empty line, not none.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < line.size()) {
        if (is_space(line[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < line.size() && !is_space(line[end])) {
            ++end;
        }
        words.push_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

// Packs one description line's words into pieces of at most `piece_width` characters.
void pack_line(std::string_view line, std::vector<std::string>& pieces) {
    std::string piece;
    for (std::string_view word : split_words(line)) {
        // The 1 is the joining space: a 50-character piece takes a 3-character word (54) but not a
        // 4-character one (55). The check for an empty piece lets an overlong word stand whole on
        // its own line instead of pushing an empty piece before it.
        if (!piece.empty() && width(piece) + 1 + width(word) > piece_width) {
            pieces.push_back(std::move(piece));
            // A moved-from string has an unspecified value, so it is cleared before reuse.
            piece.clear();
        }
        if (!piece.empty()) {
            piece += ' ';
        }
        piece += word;
    }
    // A line without words adds no piece, so blank lines inside a description disappear.
    if (!piece.empty()) {
        pieces.push_back(std::move(piece));
    }
}

std::string option_column(const HelpRow& row) {
    std::string column = "    ";
    if (row.letter != '\0') {
        column += '-';
        column += row.letter;
        column += row.long_name.empty() ? " " : ", ";
    } else {
        // As wide as "-x, ", so long names line up whether or not the option has a letter.
        column += "    ";
    }
    if (!row.long_name.empty()) {
        column += "--";
        column += row.long_name;
        column += ' ';
    }
    column += row.placeholder;
    return column;
}

}  // namespace

std::string layout_help_row(const HelpRow& row) {
    const std::string indent(description_column, ' ');
    std::string text = option_column(row);
    // A left column of 23 gets one space of padding. At 24 or more there is no room for any, so
    // the description starts on the next line at the same indent.
    if (width(text) < description_column) {
        text.append(description_column - width(text), ' ');
    } else {
        text += '\n';
        text += indent;
    }
    std::vector<std::string> pieces;
    for (std::string_view line : split_lines(trim(row.description))) {
        pack_line(line, pieces);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The first piece follows the padding or indent already written; only later ones need
        // their own line break and indent.
        if (i > 0) {
            text += '\n';
            text += indent;
        }
        text += pieces[i];
    }
    return text;
}

std::string help_text(std::string_view program_name, std::span<const OutputFormat> formats) {
    const std::string format_choices = format_names_as_choices(formats);
    const std::string format_description =
        std::string(option("format").entry().description) + "\n" + format_descriptions(formats);
    std::string text = "Usage: ";
    text += program_name;
    text += " [OPTIONS] [FILTERS...]\n\nOptions:\n";
    for (std::size_t index = 0; index < option_count; ++index) {
        const OptionEntry& entry = option_table[index];
        // An empty description keeps an option out of the help.
        if (entry.description.empty()) {
            continue;
        }
        HelpRow row{entry.letter, entry.long_name, entry.placeholder, entry.description};
        // The choices depend on the formats passed in, so this row replaces the table's
        // placeholder and extends its description. The newline joined in above survives the
        // layout, because lines are packed separately.
        if (OptionId{index} == option("format")) {
            row.placeholder = format_choices;
            row.description = format_description;
        }
        text += layout_help_row(row);
        text += '\n';
    }
    // The last row has already ended its line, so this leaves two blank lines before the closing
    // text.
    text += "\n\n";
    text += closing_text;
    return text;
}

}  // namespace harness
