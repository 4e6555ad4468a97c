/*
 * Each event is passed to the added writers in turn, on the caller's thread, so one writer returns
 * before the next is called. With no writers added, events go nowhere and the run counts as
 * successful.
 */
#include "report/fan_out_writer.hpp"

namespace harness {

void FanOutWriter::run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) {
    for (const auto& writer : writers_) {
        writer->run_started(test_count, shuffle_seed);
    }
}

void FanOutWriter::test_started(const TestRecord& record) {
    for (const auto& writer : writers_) {
        writer->test_started(record);
    }
}

void FanOutWriter::test_running_long(const TestRecord& record) {
    for (const auto& writer : writers_) {
        writer->test_running_long(record);
    }
}

void FanOutWriter::test_finished(const FinishedTest& result, const RunTally& tally) {
    for (const auto& writer : writers_) {
        writer->test_finished(result, tally);
    }
}

bool FanOutWriter::run_finished(const RunTally& tally) {
    bool success = true;
    for (const auto& writer : writers_) {
        // The call stands left of && so that it is made even after an earlier writer returned
        // false; the other way round, short-circuiting would skip the remaining writers' endings.
        success = writer->run_finished(tally) && success;
    }
    return success;
}

void FanOutWriter::run_stopped(const RunTally& tally, int signal) {
    for (const auto& writer : writers_) {
        writer->run_stopped(tally, signal);
    }
}

}  // namespace harness
