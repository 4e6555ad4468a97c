// The default console report: one line per test, then the failures and the summary.
#pragma once

#include "options/run_config.hpp"
#include "report/console_output.hpp"
#include "report/leaf_writer.hpp"

namespace harness {

class PrettyWriter final : public LeafWriter {
  public:
    PrettyWriter(Output& out, ReportColour colour, std::size_t thread_count, bool show_output,
                 std::optional<TimeOptions> time_options);

    void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override;
    void test_started(const TestRecord& record) override;
    void test_running_long(const TestRecord& record) override;
    void test_finished(const FinishedTest& result, const RunTally& tally) override;
    bool run_finished(const RunTally& tally) override;

  private:
    // Adds " <1.234s>", coloured by its level, when times are reported.
    void add_exec_time(PaintedText& line, const FinishedTest& result) const;

    ConsoleOutput console_;
    bool concurrent_;
    bool show_output_;
    std::optional<TimeOptions> time_options_;
};

}  // namespace harness
