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

class ConsoleOutput {
  public:
    // `colour`: the terminal's colours when the report is coloured, else none.
    ConsoleOutput(Output& out, std::optional<TerminalColour> colour)
        : out_(out), terminal_(std::move(colour)) {}

    void write(std::string_view text) { out_.write(text); }
    void write_coloured(std::string_view text, Colour colour) {
        out_.write(coloured(text, colour));
    }
    bool colour_on() const { return terminal_.has_value(); }
    // The text in the colour, when the report is coloured.
    std::string coloured(std::string_view text, Colour colour) const;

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
    Output& out_;
    std::optional<TerminalColour> terminal_;
};

// Seconds with `decimals` digits after the point.
std::string seconds_text(std::chrono::nanoseconds time, int decimals);

}  // namespace harness
