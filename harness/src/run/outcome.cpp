/*
 * Files a finished test into the run's tally by its outcome, and words a benchmark's summary. Each
 * result raises one counter; total and filtered_out are left to the caller.
 */
#include "run/outcome.hpp"

namespace harness {

void RunTally::record(FinishedTest&& result) {
    TalliedTest entry{result.record, std::move(result.captured_output)};
    switch (result.outcome.kind) {
        case TestOutcome::Kind::passed:
            ++passed;
            passed_tests.push_back(std::move(entry));
            break;
        case TestOutcome::Kind::failed:
            ++failed;
            failed_tests.push_back(std::move(entry));
            break;
        case TestOutcome::Kind::failed_with_message:
            ++failed;
            // The harness's message follows the test's own output in the same entry: captured
            // "x=1\n" becomes "x=1\nnote: ...".
            entry.output += "note: ";
            entry.output += result.outcome.message;
            failed_tests.push_back(std::move(entry));
            break;
        case TestOutcome::Kind::ignored:
            ++ignored;
            ignored_tests.push_back(std::move(entry));
            break;
        case TestOutcome::Kind::measured:
            // Only the count is kept; the entry and its output are dropped.
            ++measured;
            break;
        case TestOutcome::Kind::time_limit_exceeded:
            // Counted as failed but listed apart, so failed equals the sizes of both failure lists
            // together.
            ++failed;
            time_limit_failures.push_back(std::move(entry));
            break;
    }
}

std::string bench_summary_text(const BenchSummary& summary) {
    return std::to_string(summary.median_ns) + " ns/iter (+/- " +
           std::to_string(summary.deviation_ns) + ")";
}

}  // namespace harness
