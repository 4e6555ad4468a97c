/*
 * Forwards each event to the wrapped writer and completes the file after the one that ends the
 * report.
 */
#include "report/report_file_writer.hpp"

namespace harness {

void ReportFileWriter::run_started(std::size_t test_count,
                                   std::optional<std::uint64_t> shuffle_seed) {
    writer_->run_started(test_count, shuffle_seed);
}

void ReportFileWriter::test_started(const TestRecord& record) {
    writer_->test_started(record);
}

void ReportFileWriter::test_running_long(const TestRecord& record) {
    writer_->test_running_long(record);
}

void ReportFileWriter::test_finished(const FinishedTest& result, const RunTally& tally) {
    writer_->test_finished(result, tally);
}

bool ReportFileWriter::run_finished(const RunTally& tally) {
    // The writer must put out its last bytes before complete, which may close the file. If it
    // throws, complete is skipped and a ReplacingFile leaves its destination untouched.
    const bool success = writer_->run_finished(tally);
    file_->complete();
    return success;
}

void ReportFileWriter::run_stopped(const RunTally& tally, int signal) {
    writer_->run_stopped(tally, signal);
    file_->complete();
}

}  // namespace harness
