// The console report of whole runs of the fixture suite, compared byte for byte (times and
// thread numbers masked).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "fixture_run.hpp"
#include "paced_child.hpp"
#include "source_marker.hpp"
#include "temporary_folder.hpp"

namespace selftest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Used both to find the marked checks and as the path printed in the expected reports, so it has
// to be spelt just as the fixture reports it.
constexpr const char* fixture_source = "selftest/fixture_suite/fixture_tests.cpp";

// The first line of the failure report of `test`, whose failing check is the call of `callee`
// marked for it in the fixture's source.
std::string report_line(std::string_view test, std::string_view callee,
                        PositionFrom from = PositionFrom::message) {
    // Looking the position up keeps the expected text right when lines move within the fixture's
    // source.
    const MarkedCall check = marked_call(fixture_source, test, callee, from);
    // "(N)" is the masked thread number, so the result can be compared only with normalized
    // output.
    return "thread '" + std::string(test) + "' (N) failed at " + fixture_source + ":" +
           std::to_string(check.line) + ":" + std::to_string(check.column) + ":\n";
}

// One thread makes the order of the result lines predictable: fails::fail_test comes first
// although it was named second. A single failed test is enough for exit status 101.
TEST(ConsoleReport, FailingPrettyRunShowsTheFailureSectionAndSummary) {
    ChildResult run =
        run_fixture_suite({"--test-threads", "1", "--exact", "passes", "fails::fail_test"});
    EXPECT_EQ(normalized(run.out),
              "\n"
              "running 2 tests\n"
              "test fails::fail_test ... FAILED\n"
              "test passes ... ok\n"
              "\n"
              "failures:\n"
              "\n"
              "---- fails::fail_test stdout ----\n"
              "\n" +
                  report_line("fails::fail_test", "harness::fail_test") +
                  "gave up after 3 tries\n"
                  "note: run with `BACKTRACE=1` environment variable to display a backtrace\n"
                  "\n"
                  "\n"
                  "failures:\n"
                  "    fails::fail_test\n"
                  "\n"
                  "test result: FAILED. 1 passed; 1 failed; 0 ignored; 0 measured; " +
                  filtered_out(2) +
                  " filtered out; finished in T\n"
                  "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 101);
}

// No thread count is needed, because four passing tests print the same character whatever order
// they end in. Examples that only compile, or must not compile, count as tests like the others.
TEST(ConsoleReport, TerseRunOfFourPassingTestsPrintsFourDots) {
    ChildResult run =
        run_fixture_suite({"-q", "--exact", "passes", "integration_passes",
                           "doc_example_that_only_compiles", "doc_example_that_must_not_compile"});
    EXPECT_EQ(normalized(run.out),
              "\nrunning 4 tests\n....\ntest result: ok. 4 passed; 0 failed; 0 ignored; 0 "
              "measured; " +
                  filtered_out(4) + " filtered out; finished in T\n\n");
    EXPECT_EQ(run.status, 0);
}

// filtered_out(0) stands for a run that selected nothing, so the whole suite is counted as
// filtered out. An empty selection is a success, with status 0.
TEST(ConsoleReport, EmptySelectionPrintsOnlyTheSummary) {
    ChildResult run = run_fixture_suite({"no test has this name"});
    EXPECT_EQ(normalized(run.out),
              "\nrunning 0 tests\n\ntest result: ok. 0 passed; 0 failed; 0 ignored; 0 "
              "measured; " +
                  filtered_out(0) + " filtered out; finished in T\n\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// The announcement uses the singular for a single test; no summary is checked here.
TEST(ConsoleReport, OneSelectedTestIsATestNotTests) {
    ChildResult run = run_fixture_suite({"--exact", "passes"});
    EXPECT_THAT(run.out, testing::StartsWith("\nrunning 1 test\ntest passes ... ok\n"));
}

// One failing check of the fixture: callee and from locate it in the source, and message is the
// text expected below the position line. In the cases below, from is "message" for checks that
// were given a text of their own and "call" for those without one.
struct CheckFailure {
    const char* test;
    const char* callee;
    PositionFrom from;
    const char* message;
};

// Has no state of its own; it only carries the parameter to the test body.
class CheckPrimitiveFailure : public testing::TestWithParam<CheckFailure> {};

TEST_P(CheckPrimitiveFailure, CapturedOutputIsTheFailureReport) {
    const CheckFailure& check = GetParam();
    ChildResult run = run_fixture_suite({"--exact", check.test});
    // The block reaches from the heading of the captured output to the name in the closing list of
    // failures. Anything extra printed between them, such as a second report, would break the
    // match.
    std::string block = "---- " + std::string(check.test) + " stdout ----\n\n" +
                        report_line(check.test, check.callee, check.from) + check.message +
                        "\nnote: run with `BACKTRACE=1` environment variable to display a "
                        "backtrace\n\n\nfailures:\n    " +
                        check.test + "\n";
    EXPECT_THAT(normalized(run.out), HasSubstr(block));
    EXPECT_EQ(run.status, 101);
}

// Values appear in a quoted debug form: strings keep their quotes, and a present optional reads
// Some(0). The labels "left" and "right" are indented by two spaces and one, so that their colons
// line up.
INSTANTIATE_TEST_SUITE_P(
    EachPrimitive, CheckPrimitiveFailure,
    testing::Values(
        CheckFailure{"fails::expect_true", "harness::expect_true", PositionFrom::message,
                     "arithmetic is off: got 2"},
        CheckFailure{"fails::expect_eq_with_message", "harness::expect_eq", PositionFrom::message,
                     "assertion `left == right` failed: nested roots must not duplicate "
                     "evidence: [\"src/lib.rs\", \"src/lib.rs\"]\n  left: 2\n right: 1"},
        CheckFailure{"fails::expect_eq_without_message", "harness::expect_eq", PositionFrom::call,
                     "assertion `left == right` failed\n  left: \"build/junk.md\"\n right: "
                     "\"CMakeLists.txt\""},
        CheckFailure{"fails::expect_ne", "harness::expect_ne", PositionFrom::call,
                     "assertion `left != right` failed\n  left: Some(0)\n right: Some(0)"},
        CheckFailure{"fails::must_succeed_with_context", "harness::must_succeed",
                     PositionFrom::message,
                     "run git: Error { kind: NotFound, message: \"program not found\" }"},
        CheckFailure{"fails::must_succeed_without_context", "harness::must_succeed",
                     PositionFrom::call,
                     "the success value was demanded of an operation that failed: "
                     "Kind(PermissionDenied)"},
        CheckFailure{"fails::must_be_present", "harness::must_be_present", PositionFrom::message,
                     "findings array"},
        CheckFailure{"fails::fail_test", "harness::fail_test", PositionFrom::message,
                     "gave up after 3 tries"}));

// A report opens with a line break, which shows as a blank line after the heading when nothing was
// printed before it. Here that same break ends the partial line, so no blank line is expected.
TEST(ConsoleReport, AReportAfterAPartialLineStartsOnALineOfItsOwn) {
    ChildResult run = run_fixture_suite({"--exact", "prints::a_partial_line_then_fails"});
    EXPECT_THAT(normalized(run.out),
                HasSubstr("---- prints::a_partial_line_then_fails stdout ----\nno line end here\n" +
                          report_line("prints::a_partial_line_then_fails", "harness::fail_test") +
                          "the report starts on a line of its own\n"));
}

// Both streams go into one capture, so the three pieces keep the order in which they were written,
// under a heading that says only "stdout".
TEST(ConsoleReport, BothStreamsOfAPassingTestAreShownInOrderWithShowOutput) {
    ChildResult run = run_fixture_suite({"--show-output", "--exact", "prints::to_both_streams"});
    EXPECT_EQ(normalized(run.out),
              "\nrunning 1 test\ntest prints::to_both_streams ... ok\n\nsuccesses:\n\n"
              "---- prints::to_both_streams stdout ----\n"
              "to standard output\nto standard error\nand back\n\n"
              "\nsuccesses:\n    prints::to_both_streams\n\n"
              "test result: ok. 1 passed; 0 failed; 0 ignored; 0 measured; " +
                  filtered_out(1) +
                  " filtered out; "
                  "finished in T\n\n");
    // The text for standard error was captured too, so none of it arrives on the real stream.
    EXPECT_EQ(run.err, "");
}

// The first "successes:" heads the captured outputs, of which there are none, and the second heads
// the names. The first heading is printed even with nothing below it.
TEST(ConsoleReport, PassingTestsWithoutOutputListSuccessesTwice) {
    ChildResult run = run_fixture_suite(
        {"--show-output", "--test-threads", "1", "--exact", "passes", "integration_passes"});
    EXPECT_THAT(normalized(run.out),
                HasSubstr("\nsuccesses:\n\nsuccesses:\n    integration_passes\n    passes\n"));
}

TEST(ConsoleReport, InvalidUtf8InCapturedOutputIsReplaced) {
    ChildResult run = run_fixture_suite({"--exact", "prints::invalid_utf8_then_fails"});
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. The literal is split before
    // "b" because a hex escape takes in all hex digits that follow, and "b" is one.
    EXPECT_THAT(run.out, HasSubstr("\nbytes a\xEF\xBF\xBD"
                                   "b and \xEF\xBF\xBD cut short\n\n"));
}

TEST(ConsoleReport, MegabytesOfOutputAreCapturedWhole) {
    ChildResult run = run_fixture_suite({"--show-output", "--exact", "prints::megabytes"});
    EXPECT_EQ(run.status, 0);
    // 1023 characters and a line end make 1024 bytes, so the 8192 lines expected below amount to 8
    // MiB.
    std::string line(1023, 'x');
    line += '\n';
    std::size_t lines = 0;
    // The search resumes after each match, so a line is counted once; lost or torn lines would
    // lower the count.
    for (std::size_t at = run.out.find(line); at != std::string::npos;
         at = run.out.find(line, at + line.size())) {
        ++lines;
    }
    EXPECT_EQ(lines, 8192u);
}

// A message follows "ignored" after a comma, and a test without one gets the bare word. Ignored
// tests do not make the run fail.
TEST(ConsoleReport, IgnoredTestsShowTheirMessage) {
    ChildResult run = run_fixture_suite(
        {"--test-threads", "1", "--exact", "ignored_with_message", "ignored_without_message"});
    EXPECT_EQ(normalized(run.out),
              "\nrunning 2 tests\ntest ignored_with_message ... ignored, needs a network\n"
              "test ignored_without_message ... ignored\n\ntest result: ok. 0 passed; 0 failed; "
              "2 ignored; 0 measured; " +
                  filtered_out(2) + " filtered out; finished in T\n\n");
    EXPECT_EQ(run.status, 0);
}

// Terse output has only the letter "i" for the test, so its message is given after the summary,
// together with the name.
TEST(ConsoleReport, TerseNamesTheIgnoreMessageOfASingleIgnoredTest) {
    ChildResult run = run_fixture_suite({"-q", "--exact", "ignored_with_message"});
    EXPECT_EQ(normalized(run.out),
              "\nrunning 1 test\ni\ntest result: ok. 0 passed; 0 failed; 1 ignored; 0 "
              "measured; " +
                  filtered_out(1) +
                  " filtered out; finished in T\n\ntest: ignored_with_message, ignore_message: "
                  "needs a network\n\n");
}

// The result is a plain "ok": the ignore message is not shown once the test really runs.
TEST(ConsoleReport, IncludeIgnoredRunsIgnoredTests) {
    ChildResult run = run_fixture_suite({"--include-ignored", "--exact", "ignored_with_message"});
    EXPECT_THAT(run.out, HasSubstr("test ignored_with_message ... ok\n"));
}

// One of the two tests would fail if it ran. Status 0 and 2 ignored therefore show that neither
// was started.
TEST(ConsoleReport, BenchWithoutTestReportsEveryTestAsIgnored) {
    ChildResult run = run_fixture_suite({"--bench", "--exact", "passes", "fails::fail_test"});
    EXPECT_THAT(normalized(run.out),
                HasSubstr("test result: ok. 0 passed; 0 failed; 2 ignored; 0 measured; " +
                          filtered_out(2) + " filtered out"));
    EXPECT_EQ(run.status, 0);
}

TEST(ConsoleReport, ExpectedFailuresPassOnlyWhenTheyFailAsExpected) {
    // Without --exact the filter matches by substring, so this one prefix selects the whole group.
    ChildResult run = run_fixture_suite({"--test-threads", "1", "should_fail::"});
    const std::string out = normalized(run.out);
    EXPECT_THAT(out, HasSubstr("test should_fail::and_fails - should fail ... ok\n"));
    EXPECT_THAT(out,
                HasSubstr("test should_fail::with_text_and_fails_with_it - should fail ... ok\n"));
    // The note names the position of the test when it is known. For the test without a source the
    // sentence ends after "expected", with no dangling "at".
    EXPECT_THAT(out, HasSubstr("---- should_fail::but_passes stdout ----\nnote: test did not "
                               "fail as expected at " +
                               listed_position("should_fail::but_passes") +
                               "\n---- should_fail::but_passes_without_source stdout ----\nnote: "
                               "test did not fail as expected\n"));
    // Failing is not enough when a text is expected: the message has to contain it, and the note
    // shows both.
    EXPECT_THAT(out, HasSubstr("permission denied\nnote: failure message did not contain the "
                               "expected text\n    failure message: \"permission denied\"\n "
                               "expected substring: \"disk full\"\n"));
    // An int carries no text to search, so the note names the type instead of a failure message.
    EXPECT_THAT(out, HasSubstr("uncaught exception of type int\nnote: expected a failure with a "
                               "text message, but the failure carried a value of type int\n "
                               "expected substring: \"disk full\"\n"));
    // The four failures are the two tests that pass, the one with the wrong text and the one that
    // throws an int.
    EXPECT_THAT(out, HasSubstr("test result: FAILED. 2 passed; 4 failed;"));
}

// An exception that did not come from a check has no known source position, hence "<unknown>:0:0".
// A standard exception adds its own text after the type, while an int shows the type alone. The
// run goes on to its summary and ends with 101.
TEST(ConsoleReport, EscapedExceptionsFailOnlyTheirTest) {
    ChildResult run = run_fixture_suite({"--test-threads", "1", "--exact", "throws::a_number",
                                         "throws::a_standard_exception", "passes"});
    const std::string out = normalized(run.out);
    EXPECT_THAT(out, HasSubstr("thread 'throws::a_standard_exception' (N) failed at "
                               "<unknown>:0:0:\nuncaught exception of type std::runtime_error: "
                               "boom\n"));
    EXPECT_THAT(out, HasSubstr("thread 'throws::a_number' (N) failed at <unknown>:0:0:\nuncaught "
                               "exception of type int\n"));
    EXPECT_THAT(out, HasSubstr("; 2 failed; "));
    EXPECT_EQ(run.status, 101);
}

// The test's own body succeeds, as the next test shows; --ensure-time is what turns the long
// duration into a failure. Such failures have their own headings, and the first is empty because
// nothing was captured. "<T>" is the masked duration.
TEST(ConsoleReport, TimeLimitFailuresHaveTheirOwnSection) {
    ChildResult run = run_fixture_suite(
        {"-Z", "unstable-options", "--ensure-time", "--exact", "sleeps_past_the_unit_thresholds"},
        {{"TEST_ALLOW_UNSTABLE", "1"}});
    EXPECT_EQ(normalized(run.out),
              "\nrunning 1 test\ntest sleeps_past_the_unit_thresholds ... FAILED (time limit "
              "exceeded) <T>\n\nfailures (time limit exceeded):\n\nfailures (time limit "
              "exceeded):\n    sleeps_past_the_unit_thresholds\n\ntest result: FAILED. 0 passed; "
              "1 failed; 0 ignored; 0 measured; " +
                  filtered_out(1) + " filtered out; finished in T\n\n");
    EXPECT_EQ(run.status, 101);
}

// The same slow test as above, with only the option changed: the time is shown, but going past the
// threshold does not count as a failure.
TEST(ConsoleReport, ReportTimeShowsTimesWithoutFailing) {
    ChildResult run = run_fixture_suite(
        {"-Z", "unstable-options", "--report-time", "--exact", "sleeps_past_the_unit_thresholds"},
        {{"TEST_ALLOW_UNSTABLE", "1"}});
    EXPECT_THAT(normalized(run.out),
                HasSubstr("test sleeps_past_the_unit_thresholds ... ok <T>\n"));
    EXPECT_EQ(run.status, 0);
}

// The hint belongs to the run and not to each failure, even when two threads report failures side
// by side. A setting without a value and "0" behave alike.
TEST(ConsoleReport, BacktraceHintAppearsInExactlyOneReport) {
    for (std::optional<std::string> setting :
         {std::optional<std::string>(), std::optional<std::string>("0")}) {
        ChildResult run =
            run_fixture_suite({"--test-threads", "2", "fails::"}, {{"BACKTRACE", setting}});
        const std::string hint = "note: run with `BACKTRACE=1` environment variable";
        std::size_t first = run.out.find(hint);
        ASSERT_NE(first, std::string::npos);
        // The second search starts one character past the first match, so finding nothing means
        // that the hint occurs once.
        EXPECT_EQ(run.out.find(hint, first + 1), std::string::npos);
    }
}

TEST(ConsoleReport, BacktraceSettingsOtherThanZeroPrintStackTraces) {
    // The empty string counts as a setting that asks for a trace, unlike "0".
    for (const char* setting : {"1", "", "full"}) {
        ChildResult run =
            run_fixture_suite({"--exact", "fails::fail_test"}, {{"BACKTRACE", setting}});
        EXPECT_THAT(run.out, HasSubstr("gave up after 3 tries\nstack backtrace:\n")) << setting;
        EXPECT_THAT(run.out, Not(HasSubstr("note: run with `BACKTRACE=1`"))) << setting;
        // The test's own frame is named in every mode.
        EXPECT_THAT(run.out, HasSubstr("fixture::fails_fail_test()")) << setting;
    }
    ChildResult brief = run_fixture_suite({"--exact", "fails::fail_test"}, {{"BACKTRACE", "1"}});
    EXPECT_THAT(brief.out, HasSubstr("note: Some details are omitted, run with `BACKTRACE=full` "
                                     "for a verbose backtrace.\n"));
    // The brief trace leaves out the harness's own frames, such as report_failure. Only "full"
    // keeps them, and the brief form says so in a closing note.
    EXPECT_THAT(brief.out, Not(HasSubstr("harness::report_failure")));
    ChildResult full = run_fixture_suite({"--exact", "fails::fail_test"}, {{"BACKTRACE", "full"}});
    EXPECT_THAT(full.out, HasSubstr("harness::report_failure"));
}

// Without capture the report goes straight to standard error and is not repeated on standard
// output. The first "failures:" there has nothing below it, and only the list of names follows.
TEST(ConsoleReport, WithoutCaptureReportsGoToStandardError) {
    ChildResult run = run_fixture_suite({"--no-capture", "--exact", "fails::fail_test"});
    EXPECT_EQ(normalized(run.err), "\n" + report_line("fails::fail_test", "harness::fail_test") +
                                       "gave up after 3 tries\nnote: run with `BACKTRACE=1` "
                                       "environment variable to display a backtrace\n");
    EXPECT_THAT(run.out, HasSubstr("\nfailures:\n\nfailures:\n    fails::fail_test\n"));
}

// The whole report of a one-test run whose test crashed, printing `output` before the crash.
std::string crashed_run_report(const std::string& test, const std::string& output,
                               const std::string& signal) {
    return "\nrunning 1 test\ntest " + test + " ... FAILED\n\nfailures:\n\n---- " + test +
           " stdout ----\n" + output + "note: crashed: " + signal + "\n\nfailures:\n    " + test +
           "\n\ntest result: FAILED. 0 passed; 1 failed; 0 ignored; 0 measured; " +
           filtered_out(1) + " filtered out; finished in T\n\n";
}

TEST(ConsoleReport, ATestThatEndsTheProcessIsReportedWithWhatItHadCaptured) {
    ChildResult run = run_fixture_suite(
        {"--include-ignored", "--test-threads", "1", "--exact", "ends_the_process"});
    EXPECT_EQ(normalized(run.out),
              crashed_run_report("ends_the_process",
                                 "printed before the end\n\n" +
                                     report_line("ends_the_process", "harness::fail_test") +
                                     "failed where nothing may throw\nnote: run with "
                                     "`BACKTRACE=1` environment variable to display a "
                                     "backtrace\n",
                                 "SIGABRT"));
    EXPECT_EQ(run.signal, SIGABRT);
}

TEST(ConsoleReport, LogFileHasOneLinePerResult) {
    TemporaryFolder folder;
    std::string path = folder.path() / "log.txt";
    ChildResult run = run_fixture_suite({"--logfile", path, "--test-threads", "1", "--exact",
                                         "passes", "fails::fail_test", "ignored_with_message"});
    // The warning itself ends without a line break; the one seen here is the break that opens the
    // report.
    EXPECT_THAT(run.out,
                testing::StartsWith("warning: `--logfile` is deprecated\nrunning 3 tests"));
    std::ifstream file(path);
    std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The result comes before the name, and an ignore message stands between the two. With one
    // thread the lines follow the order of the run.
    EXPECT_EQ(
        log, "failed fails::fail_test\nignored: needs a network ignored_with_message\nok passes\n");
}

// The folder does not exist, so opening the file fails with error 2 (ENOENT). The message speaks
// of listing tests although this is an ordinary run.
TEST(ConsoleReport, UnwritableLogFileIsAnIoError) {
    ChildResult run = run_fixture_suite({"--logfile", "/nonexistent-folder/log.txt", "passes"});
    EXPECT_EQ(run.err,
              "error: io error when listing tests: Os { code: 2, kind: NotFound, message: \"No "
              "such file or directory\" }\n");
    EXPECT_EQ(run.status, 101);
}

TEST(ConsoleReport, UnwritableStandardOutputIsAnIoError) {
    ChildCommand command = fixture_suite({"--exact", "passes"});
    // Opening succeeds and writing fails, so the error has to be noticed on output and reported on
    // the other stream, which still works.
    command.stdout_file = "/dev/full";
    ChildResult run = run_child(command);
    EXPECT_EQ(run.err,
              "error: io error when listing tests: Os { code: 28, kind: StorageFull, message: "
              "\"No space left on device\" }\n");
    EXPECT_EQ(run.status, 101);
}

TEST(ConsoleReport, ClosedStandardOutputIsAnIoErrorNotASilentDeath) {
    ChildCommand command = fixture_suite({"--exact", "passes"});
    // Writing to a pipe without a reader raises SIGPIPE, which by default kills the process
    // without a word. Error 32 (EPIPE) can be reported only if the process survives that signal.
    command.stdout_reader_gone = true;
    ChildResult run = run_child(command);
    EXPECT_EQ(run.err,
              "error: io error when listing tests: Os { code: 32, kind: BrokenPipe, message: "
              "\"Broken pipe\" }\n");
    EXPECT_EQ(run.status, 101);
}

// The empty standard output shows that the variable is read before the run is announced. Only the
// line and column are left open in the pattern, and everything else has to match.
TEST(ConsoleReport, BadThreadCountFromTheEnvironmentEndsTheRunBeforeItStarts) {
    ChildResult run = run_fixture_suite({"passes"}, {{"TEST_THREADS", "abc"}});
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(normalized(run.err),
                testing::MatchesRegex("\nthread 'main' \\(N\\) failed at "
                                      "harness/src/options/thread_count.cpp:[0-9]+:[0-9]+:\n"
                                      "TEST_THREADS is `abc`, should be a positive integer.\n"
                                      "note: run with `BACKTRACE=1` environment variable to "
                                      "display a backtrace\n"));
    EXPECT_EQ(run.status, 101);
}

TEST(ConsoleReport, ProgramNameThatIsNotTextIsAFailureOfTheMainThread) {
    ChildCommand command = fixture_suite({"--exact", "passes"});
    // The byte FF cannot occur in UTF-8. The message therefore shows the replacement character in
    // its place and names the program as argument 0.
    command.argument0 = "fixture\xff";
    ChildResult run = run_child(command);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("command-line argument 0 is not valid UTF-8 text: "
                                   "\"fixture\xEF\xBF\xBD\"\n"));
    EXPECT_EQ(run.status, 101);
}

// Arguments are numbered with the program name as 0, so the first real one is argument 1. The
// check comes before any filtering, since nothing is printed on standard output.
TEST(ConsoleReport, ArgumentThatIsNotTextIsAFailureOfTheMainThread) {
    ChildResult run = run_fixture_suite({"pass\xff"});
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr("command-line argument 1 is not valid UTF-8 text: "
                                   "\"pass\xEF\xBF\xBD\"\n"));
    EXPECT_EQ(run.status, 101);
}

// One environment and the exact bytes expected for the word "ok" under it, colour codes included.
// The name only labels a failed comparison.
struct ColourCase {
    const char* name;
    std::map<std::string, std::optional<std::string>> environment;
    const char* ok;
};

TEST(ConsoleReport, ColourFollowsTheTerminalDescription) {
    // The sequence that ends the colour tells the sources apart: xterm's description gives ESC ( B
    // ESC [ m, the built-in one ESC [ 0 m. With neither available, even "--color always" prints
    // plain text, and MSYSCON has an effect only when TERM is set too.
    const std::vector<ColourCase> cases = {
        {"no terminal description", {}, "ok"},
        {"xterm", {{"TERM", "xterm"}}, "\x1b[32mok\x1b(B\x1b[m"},
        {"built-in description",
         {{"TERM", "no-such-terminal"}, {"MSYSCON", "mintty.exe"}},
         "\x1b[32mok\x1b[0m"},
        {"built-in description needs a terminal name", {{"MSYSCON", "mintty.exe"}}, "ok"},
        {"unknown terminal", {{"TERM", "no-such-terminal"}}, "ok"},
    };
    for (const ColourCase& c : cases) {
        ChildResult run =
            run_fixture_suite({"--color", "always", "--exact", "passes"}, c.environment);
        EXPECT_THAT(run.out, HasSubstr("test passes ... " + std::string(c.ok) + "\n")) << c.name;
        // The same environments again: "never" has to win even where a description would supply
        // colours.
        ChildResult never =
            run_fixture_suite({"--color", "never", "--exact", "passes"}, c.environment);
        EXPECT_THAT(never.out, HasSubstr("test passes ... ok\n")) << c.name;
    }
}

}  // namespace
}  // namespace selftest

namespace selftest {
namespace {

TEST(ConsoleReport, ATestThatAbortsIsReportedWithWhatItHadCaptured) {
    ChildResult run = run_fixture_suite(
        {"--include-ignored", "--test-threads", "1", "--exact", "ends_the_process_by_aborting"});
    EXPECT_EQ(normalized(run.out), crashed_run_report("ends_the_process_by_aborting",
                                                      "printed before the abort\n", "SIGABRT"));
    EXPECT_EQ(run.signal, SIGABRT);
}

TEST(ConsoleReport, ATestThatOverflowsItsStackIsReportedWithWhatItHadCaptured) {
    ChildResult run = run_fixture_suite({"--include-ignored", "--test-threads", "1", "--exact",
                                         "ends_the_process_by_overflowing_the_stack"});
    EXPECT_EQ(normalized(run.out), crashed_run_report("ends_the_process_by_overflowing_the_stack",
                                                      "printed before the overflow\n", "SIGSEGV"));
    EXPECT_EQ(run.signal, SIGSEGV);
}

// The id of the thread of process `process` that the system names `name` (at most 15 bytes),
// waiting for it to appear for up to ten seconds; nothing when it does not.
std::optional<pid_t> thread_named(pid_t process, const std::string& name) {
    const std::filesystem::path tasks = "/proc/" + std::to_string(process) + "/task";
    for (int attempt = 0; attempt < 10'000; ++attempt) {
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
            std::string task_name;
            std::getline(std::ifstream(task.path() / "comm"), task_name);
            if (task_name == name) {
                return static_cast<pid_t>(std::stol(task.path().filename().string()));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

// True while `signal` waits to be handled by thread `thread` of process `process`: it is among
// the thread's pending signals, and the thread is still there.
bool pending_on_thread(pid_t process, pid_t thread, int signal) {
    std::ifstream status("/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) +
                         "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigPnd:")) {
            const unsigned long long pending = std::stoull(line.substr(7), nullptr, 16);
            return (pending >> (signal - 1) & 1) != 0;
        }
    }
    return false;
}

TEST(ConsoleReport, ACrashOfAnotherTestWaitsUntilTheFirstIsReported) {
    const std::string crashing = "ends_the_process_by_overflowing_the_stack_after_a_megabyte";
    PacedChild child(fixture_suite(
        {"--include-ignored", "--test-threads", "2", "--exact", crashing, "waits_for_a_signal"}));
    // The main thread is now writing the crashed test's megabyte, more than the pipe holds: it
    // waits for this test to read on while the other test's thread gets a SIGSEGV of its own.
    ASSERT_TRUE(child.read_until("a megabyte before the overflow\n"));
    const std::optional<pid_t> waiting = thread_named(child.id(), "waits_for_a_sig");
    ASSERT_TRUE(waiting);
    ASSERT_EQ(::syscall(SYS_tgkill, child.id(), *waiting, SIGSEGV), 0);
    for (int attempt = 0; attempt < 10'000 && pending_on_thread(child.id(), *waiting, SIGSEGV);
         ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ChildResult run = child.finish();
    std::string megabyte;
    for (int i = 0; i < 1024; ++i) {
        megabyte += std::string(1023, 'y') + "\n";
    }
    const std::string expected =
        "\nrunning 2 tests\ntest " + crashing + " ... FAILED\n\nfailures:\n\n---- " + crashing +
        " stdout ----\na megabyte before the overflow\n" + megabyte +
        "note: crashed: SIGSEGV\n\nfailures:\n    " + crashing +
        "\n\ntest result: FAILED. 0 passed; 1 failed; 0 ignored; 0 measured; " + filtered_out(2) +
        " filtered out; finished in T\n\n";
    const std::string out = normalized(run.out);
    EXPECT_TRUE(out == expected) << "the output is " << out.size() << " bytes, not "
                                 << expected.size();
    EXPECT_EQ(run.signal, SIGSEGV);
}

TEST(ConsoleReport, ATestThatEndsItsThreadFailsAndTheRunGoesOn) {
    for (const char* threads : {"1", "2"}) {
        ChildResult run =
            run_fixture_suite({"--test-threads", threads, "--exact", "ends_its_thread", "passes"});
        const std::string out = normalized(run.out);
        EXPECT_THAT(out, HasSubstr("test ends_its_thread ... FAILED\n")) << threads;
        EXPECT_THAT(out, HasSubstr("test passes ... ok\n")) << threads;
        EXPECT_THAT(out, HasSubstr("---- ends_its_thread stdout ----\nprinted before the thread "
                                   "ends\n\nthread 'ends_its_thread' (N) failed at " +
                                   listed_position("ends_its_thread") +
                                   ":\ntest thread ended without returning\n"))
            << threads;
        EXPECT_THAT(out, HasSubstr("test result: FAILED. 1 passed; 1 failed; 0 ignored; 0 "
                                   "measured; " +
                                   filtered_out(2) + " filtered out; finished in T\n"))
            << threads;
        EXPECT_EQ(run.status, 101) << threads << ", standard error: " << run.err;
    }
}

}  // namespace
}  // namespace selftest
