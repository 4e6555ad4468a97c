// A report format's writer bound to a report file of its own: every event of the run goes to the
// writer, and the file is completed once the writer has ended the report, when the run finishes
// or is stopped. It derives from the interface without defaults, so that every event is handed
// on.
#pragma once

#include <memory>

#include "report/report_file.hpp"
#include "run/report_writer.hpp"

namespace harness {

class ReportFileWriter final : public ReportWriter {
  public:
    // `writer` writes to the output of `file`.
    ReportFileWriter(std::unique_ptr<ReportFile> file, std::unique_ptr<ReportWriter> writer)
        : file_(std::move(file)), writer_(std::move(writer)) {}

    void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override;
    void test_started(const TestRecord& record) override;
    void test_running_long(const TestRecord& record) override;
    void test_finished(const FinishedTest& result, const RunTally& tally) override;
    bool run_finished(const RunTally& tally) override;
    void run_stopped(const RunTally& tally, int signal) override;

  private:
    // Declared first, so that it outlives the writer that writes to it.
    std::unique_ptr<ReportFile> file_;
    std::unique_ptr<ReportWriter> writer_;
};

}  // namespace harness
