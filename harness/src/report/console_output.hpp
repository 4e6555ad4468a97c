// The pieces the console writers share: coloured words, test names, results blocks, the summary.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/output.hpp"
#include "report/terminal_colour.hpp"
#include "run/outcome.hpp"

namespace harness {

// A piece of the report made of plain and coloured parts.
class PaintedText {
  public:
    PaintedText& plain(std::string_view text);
    PaintedText& coloured(std::string_view text, Colour colour);

  private:
    friend class ConsoleOutput;
    struct Part {
        std::string text;
        std::optional<Colour> colour;
    };
    std::vector<Part> parts_;
};

class ConsoleOutput {
  public:
    // `colour`: how the report is coloured, if it is.
    ConsoleOutput(Output& out, ReportColour colour) : out_(out), colour_(std::move(colour)) {}

    void write(std::string_view text) { out_.write(text); }
    // Coloured by escape sequences (or not at all), the piece goes out in one write; coloured
    // through console attributes, each coloured part is written between two attribute changes.
    void write(const PaintedText& text);
    void write_coloured(std::string_view text, Colour colour) {
        write(PaintedText().coloured(text, colour));
    }
    bool colour_on() const { return colour_.on(); }

    // "test NAME ... " or "test NAME - LABEL ... ".
    void write_test_name(const TestRecord& record) { out_.write(test_name_text(record)); }
    static std::string test_name_text(const TestRecord& record);
    // "\nTITLE:\n", the captured outputs of the list's tests, "\nTITLE:\n" and the sorted names.
    void write_results_block(const std::vector<TalliedTest>& tests, std::string_view title);
    // "\ntest result: ok. ... finished in 1.23s\n\n".
    void write_summary(const RunTally& tally);
    // "test NAME has been running for over 60 seconds\n".
    void write_running_long(const TestRecord& record);
    // "\nrunning N tests" with the shuffle seed, if any.
    void write_run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed);

  private:
    // The text between the terminal's escape sequences for the colour, when it has them.
    std::string escaped(std::string_view text, Colour colour) const;

    Output& out_;
    ReportColour colour_;
};

// Seconds with `decimals` digits after the point.
std::string seconds_text(std::chrono::nanoseconds time, int decimals);

}  // namespace harness
