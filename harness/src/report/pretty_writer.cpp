/*
 * Turns run events into console lines, with the line of a test split according to the thread
 * count. With one thread, test_started writes the name and test_finished completes the line; with
 * more, test_finished writes both. run_finished then writes the result blocks and the summary from
 * the tally.
 */
#include "report/pretty_writer.hpp"

#include "options/time_thresholds.hpp"

namespace harness {

PrettyWriter::PrettyWriter(Output& out, ReportColour colour, std::size_t thread_count,
                           bool show_output, std::optional<TimeOptions> time_options)
    : console_(out, std::move(colour)),
      concurrent_(thread_count > 1),
      show_output_(show_output),
      time_options_(time_options) {}

void PrettyWriter::run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) {
    console_.write_run_started(test_count, shuffle_seed);
}

void PrettyWriter::test_started(const TestRecord& record) {
    // With several threads another test's result could land after this name, so the name waits for
    // test_finished.
    if (!concurrent_) {
        console_.write_test_name(record);
    }
}

void PrettyWriter::test_running_long(const TestRecord& record) {
    console_.write_running_long(record);
}

// The line is written at once, so that it reaches the console whole and with one write (with
// console attributes, one write per part between the attribute changes).
void PrettyWriter::test_finished(const FinishedTest& result, const RunTally&) {
    // With one thread the name is already on the console, so the line begins with the outcome
    // word.
    PaintedText line;
    if (concurrent_) {
        line.plain(ConsoleOutput::test_name_text(*result.record));
    }
    switch (result.outcome.kind) {
        case TestOutcome::Kind::passed:
            line.coloured("ok", Colour::green);
            break;
        case TestOutcome::Kind::failed:
        case TestOutcome::Kind::failed_with_message:
            line.coloured("FAILED", Colour::red);
            break;
        case TestOutcome::Kind::ignored:
            // An ignore message of "slow" gives "ignored, slow"; without one the word stands
            // alone.
            if (result.record->ignore_message) {
                std::string word = "ignored, ";
                word += *result.record->ignore_message;
                line.coloured(word, Colour::yellow);
            } else {
                line.coloured("ignored", Colour::yellow);
            }
            break;
        case TestOutcome::Kind::measured:
            line.coloured("bench", Colour::cyan);
            line.plain(": " + bench_summary_text(result.outcome.bench));
            break;
        case TestOutcome::Kind::time_limit_exceeded:
            line.coloured("FAILED (time limit exceeded)", Colour::red);
            break;
    }
    add_exec_time(line, result);
    line.plain("\n");
    console_.write(line);
}

// Adds nothing when times are not reported or when this result has no time. The level comes from
// the threshold for the record's kind, so tests and benchmarks can be judged by different limits.
// A time of 1.5 seconds reads " <1.500s>".
void PrettyWriter::add_exec_time(PaintedText& line, const FinishedTest& result) const {
    if (!time_options_ || !result.exec_time) {
        return;
    }
    std::string text = " <" + seconds_text(*result.exec_time, 3) + "s>";
    TimeLevel level =
        time_level(*result.exec_time, threshold_for(result.record->kind, *time_options_));
    // With colour off, a critical time fails this test and takes the yellow branch below, together
    // with the warnings.
    if (console_.colour_on() && level == TimeLevel::critical) {
        line.coloured(text, Colour::red);
    } else if (level == TimeLevel::warn || level == TimeLevel::critical) {
        line.coloured(text, Colour::yellow);
    } else {
        line.plain(text);
    }
}

// Passed tests are shown only on request, ahead of the failures, and the summary comes last. The
// returned success rests on tally.failed alone, not on which blocks were written.
bool PrettyWriter::run_finished(const RunTally& tally) {
    if (show_output_) {
        console_.write_results_block(tally.passed_tests, "successes");
    }
    if (tally.failed != 0) {
        // Failures can all be of one kind, so each list is checked and an empty one gets no
        // heading.
        if (!tally.failed_tests.empty()) {
            console_.write_results_block(tally.failed_tests, "failures");
        }
        if (!tally.time_limit_failures.empty()) {
            console_.write_results_block(tally.time_limit_failures,
                                         "failures (time limit exceeded)");
        }
    }
    console_.write_summary(tally);
    return tally.failed == 0;
}

}  // namespace harness
