/*
 * Turns each finished or listed test into a line of text and writes it to the owned file. A
 * result's line starts with the outcome, followed by the test's name and, if there is one, the
 * execution time.
 */
#include "report/log_file.hpp"

#include "report/console_output.hpp"

namespace harness {

namespace {

// Builds the entry from left to right: a test "a::b" that fails with the message "boom" after
// 1.234 seconds gives "failed: boom a::b <1.234s>".
std::string run_log_line(const FinishedTest& result) {
    std::string line;
    switch (result.outcome.kind) {
        case TestOutcome::Kind::passed:
            line = "ok";
            break;
        case TestOutcome::Kind::failed:
            line = "failed";
            break;
        case TestOutcome::Kind::failed_with_message:
            line = "failed: " + result.outcome.message;
            break;
        case TestOutcome::Kind::ignored:
            line = "ignored";
            if (result.record->ignore_message) {
                line += ": ";
                line += *result.record->ignore_message;
            }
            break;
        case TestOutcome::Kind::measured:
            // The benchmark's figures take the place of an outcome word.
            line = bench_summary_text(result.outcome.bench);
            break;
        case TestOutcome::Kind::time_limit_exceeded:
            line = "failed (time limit exceeded)";
            break;
    }
    line += ' ';
    line += result.record->name;
    if (result.exec_time) {
        line += " <" + seconds_text(*result.exec_time, 3) + "s>";
    }
    line += '\n';
    return line;
}

}  // namespace

void LogFile::test_finished(const FinishedTest& result, const RunTally&) {
    // The entry is complete before it is written, so one write carries it whole, line break
    // included.
    file_.output().write(run_log_line(result));
}

void LogFile::test_listed(const TestRecord& record) {
    file_.output().write(std::string(record.is_benchmark() ? "benchmark" : "test") + " " +
                         std::string(record.name) + "\n");
}

}  // namespace harness
