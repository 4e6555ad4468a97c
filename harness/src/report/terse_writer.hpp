// The compact console report: one mark per test, failures on lines of their own.
#pragma once

#include "report/console_output.hpp"
#include "report/leaf_writer.hpp"

namespace harness {

class TerseWriter final : public LeafWriter {
  public:
    TerseWriter(Output& out, ReportColour colour, std::size_t thread_count, bool show_output);

    void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override;
    void test_running_long(const TestRecord& record) override;
    void test_finished(const FinishedTest& result, const RunTally& tally) override;
    bool run_finished(const RunTally& tally) override;

  private:
    void write_mark(std::string_view mark, Colour colour);
    void write_progress();

    ConsoleOutput console_;
    bool concurrent_;
    bool show_output_;
    // Stays 0 until run_started; the right-hand number of a progress mark.
    std::size_t total_ = 0;
    // Never reset, unlike column_; the left-hand number of a progress mark.
    std::size_t results_so_far_ = 0;
    // Marks since the last progress mark, 0 to 86 between calls; 0 means there is no row to close.
    std::size_t column_ = 0;
};

}  // namespace harness
