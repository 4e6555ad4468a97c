/*
 * Prints a row of short marks and closes it with a count such as " 87/200" when it is full or when
 * a failure needs a line of its own. run_started has to come first, because it stores the total
 * that those counts show. results_so_far_ runs through the whole run, while column_ starts again
 * with each row. Captured output is held back until run_finished, which prints it from the tally.
 */
#include "report/terse_writer.hpp"

namespace harness {

namespace {

// Marks on one line before its progress mark.
constexpr std::size_t marks_per_line = 87;

}  // namespace

TerseWriter::TerseWriter(Output& out, ReportColour colour, std::size_t thread_count,
                         bool show_output)
    : console_(out, std::move(colour)), concurrent_(thread_count > 1), show_output_(show_output) {}

void TerseWriter::run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) {
    total_ = test_count;
    console_.write_run_started(test_count, shuffle_seed);
}

void TerseWriter::test_running_long(const TestRecord& record) {
    console_.write_running_long(record);
}

void TerseWriter::write_progress() {
    std::string mark = " ";
    mark += std::to_string(results_so_far_);
    mark += '/';
    mark += std::to_string(total_);
    mark += '\n';
    console_.write(mark);
    column_ = 0;
}

// The count goes up before the row is checked, so the progress mark includes this result: if the
// first 87 of 200 tests pass, the row ends in " 87/200" and column_ is 0 again.
void TerseWriter::write_mark(std::string_view mark, Colour colour) {
    console_.write_coloured(mark, colour);
    ++results_so_far_;
    ++column_;
    if (column_ == marks_per_line) {
        write_progress();
    }
}

void TerseWriter::test_finished(const FinishedTest& result, const RunTally&) {
    switch (result.outcome.kind) {
        case TestOutcome::Kind::passed:
            write_mark(".", Colour::green);
            break;
        case TestOutcome::Kind::ignored:
            write_mark("i", Colour::yellow);
            break;
        case TestOutcome::Kind::measured:
            if (concurrent_) {
                console_.write_test_name(*result.record);
            }
            console_.write_coloured("bench", Colour::cyan);
            console_.write(": " + bench_summary_text(result.outcome.bench) + "\n");
            break;
        case TestOutcome::Kind::failed:
        case TestOutcome::Kind::failed_with_message:
        case TestOutcome::Kind::time_limit_exceeded: {
            // Closes an open row so that the name starts a fresh line. The failure is counted
            // afterwards: three passes and then a failure among 10 tests give "... 3/10", then
            // "NAME --- FAILED".
            if (column_ != 0) {
                write_progress();
            }
            ++results_so_far_;
            std::string line(result.record->name);
            line += " --- ";
            console_.write(line);
            console_.write_coloured("FAILED", Colour::red);
            console_.write("\n");
            break;
        }
    }
}

bool TerseWriter::run_finished(const RunTally& tally) {
    if (show_output_) {
        console_.write_results_block(tally.passed_tests, "successes");
    }
    if (tally.failed != 0) {
        console_.write_results_block(tally.failed_tests, "failures");
    }
    console_.write_summary(tally);
    // The reason for ignoring is shown only when the run selected a single test and that test was
    // ignored with a message.
    if (tally.total == 1 && tally.ignored_tests.size() == 1 &&
        tally.ignored_tests.front().record->ignore_message) {
        const TestRecord& record = *tally.ignored_tests.front().record;
        std::string text = "test: ";
        text += record.name;
        text += ", ignore_message: ";
        text += *record.ignore_message;
        text += "\n\n";
        console_.write(text);
    }
    return tally.failed == 0;
}

}  // namespace harness
