// A writer that hands every event of a run to several writers in the order they were added: the
// log file's and the report files' before the format's, so that a file holds an event before the
// console shows it. It derives from the interface without defaults, so that every event is handed
// on.
#pragma once

#include <memory>
#include <vector>

#include "run/report_writer.hpp"

namespace harness {

class FanOutWriter final : public ReportWriter {
  public:
    void add(std::unique_ptr<ReportWriter> writer) { writers_.push_back(std::move(writer)); }

    void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override;
    void test_started(const TestRecord& record) override;
    void test_running_long(const TestRecord& record) override;
    void test_finished(const FinishedTest& result, const RunTally& tally) override;
    // Every writer sees the end of the run; true when each of them says no test failed.
    bool run_finished(const RunTally& tally) override;
    void run_stopped(const RunTally& tally, int signal) override;

  private:
    std::vector<std::unique_ptr<ReportWriter>> writers_;
};

}  // namespace harness
