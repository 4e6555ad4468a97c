// The junit report: an XML document whose declaration is written when the run starts and whose
// body, on one line, when it ends.
#pragma once

#include <string>

#include "report/leaf_writer.hpp"
#include "report/output.hpp"

namespace harness {

class JunitWriter final : public LeafWriter {
  public:
    // `show_output`: passed tests' captured output is written too.
    JunitWriter(Output& out, bool show_output);

    void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override;
    void test_finished(const FinishedTest& result, const RunTally& tally) override;
    bool run_finished(const RunTally& tally) override;
    // Writes the rest of the document as run_finished does, with the counts so far and the stop
    // named in the test suite's system-err.
    void run_stopped(const RunTally& tally, int signal) override;

  private:
    void write_rest(const RunTally& tally, std::string_view system_err);

    Output& out_;
    bool show_output_;
    // The test case elements of the results so far, in arrival order; written by run_finished.
    std::string test_cases_;
};

}  // namespace harness
