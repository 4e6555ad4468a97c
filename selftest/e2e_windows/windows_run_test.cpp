// End-to-end runs of the fixture suite built for Windows: the reports, the command line and the
// environment as Windows hands them over, colour, and the ways a run ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "fixture_run.hpp"
#include "source_marker.hpp"
#include "support/io_error.hpp"
#include "support/render.hpp"
#include "wine.hpp"

namespace selftest {
namespace {

// This path serves both to find the marked calls and as the text expected in the reports, forward
// slashes included.
constexpr const char* fixture_source = "selftest/fixture_suite/fixture_tests.cpp";

// The first line of the failure report of `test`, whose failing check is the call of `callee`
// marked for it in the fixture's source.
std::string report_line(std::string_view test, std::string_view callee) {
    // Line and column are looked up in the fixture's source, so edits that move a check there need
    // no change here. The "(N)" is what `normalized` leaves of the thread number, so the result
    // only compares with normalized output.
    const MarkedCall check = marked_call(fixture_source, test, callee);
    return "thread '" + std::string(test) + "' (N) failed at " + fixture_source + ":" +
           std::to_string(check.line) + ":" + std::to_string(check.column) + ":\n";
}

// `selected` counts the tests that the filters keep, and the rest of the registry is reported as
// filtered out: for 2 selected of a registry of 50, the line says 48. The ignored and measured
// counts are fixed at 0, so this fits only runs without such tests.
std::string summary(std::string_view result, int passed, int failed, std::size_t selected) {
    return "\ntest result: " + std::string(result) + ". " + std::to_string(passed) + " passed; " +
           std::to_string(failed) + " failed; 0 ignored; 0 measured; " + filtered_out(selected) +
           " filtered out; finished in T\n\n";
}

const std::string hint =
    "note: run with `BACKTRACE=1` environment variable to display a backtrace\n";

TEST(WindowsRun, ReportsAFailureAndEndsWithStatus101) {
    // The whole output is compared, so the order of the tests must be fixed: one thread runs them
    // in order of name, `fails::expect_ne` first, although the command line gives `passes` first.
    ChildResult run =
        run_fixture_suite({"--test-threads", "1", "--exact", "passes", "fails::expect_ne"});
    EXPECT_EQ(normalized(run.out),
              "\nrunning 2 tests\ntest fails::expect_ne ... FAILED\ntest passes ... ok\n"
              "\nfailures:\n\n---- fails::expect_ne stdout ----\n\n" +
                  report_line("fails::expect_ne", "harness::expect_ne") +
                  "assertion `left != right` failed\n  left: Some(0)\n right: Some(0)\n" + hint +
                  "\n\nfailures:\n    fails::expect_ne\n" + summary("FAILED", 1, 1, 2));
    // The failure report belongs to standard output; nothing of it goes to standard error.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 101);
}

// The junit document of a passing run of `passes` and `integration_passes`.
const std::string two_passes_document =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><testsuites><testsuite name=\"test\" "
    "package=\"test\" id=\"0\" errors=\"0\" failures=\"0\" tests=\"2\" skipped=\"0\" >"
    "<testcase classname=\"integration\" name=\"integration_passes\" time=\"0\"/>"
    "<testcase classname=\"toplevel\" name=\"passes\" time=\"0\"/>"
    "<system-out/><system-err/></testsuite></testsuites>\n";

TEST(WindowsRun, WritesTheJunitDocument) {
    ChildResult run =
        run_fixture_suite({"-Z", "unstable-options", "--format", "junit", "--test-threads", "1",
                           "--exact", "passes", "integration_passes"},
                          {{"TEST_ALLOW_UNSTABLE", "1"}});
    // The document is compared without normalizing, as both tests are expected to report a time of
    // 0.
    EXPECT_EQ(run.out, two_passes_document);
    EXPECT_EQ(run.status, 0);
}

// A folder of the test's own in the system's temporary folder, removed with what it holds.
class ScratchFolder {
  public:
    // The random number in the name keeps test processes that run at the same time out of each
    // other's folder.
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("selftest-report-files-" + std::to_string(std::random_device()()))) {
        std::filesystem::create_directory(path_);
    }
    // The overload with an error code is used because an exception leaving a destructor would end
    // the process. A folder that cannot be removed is left behind without failing the test.
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other object still uses it, so copying is ruled
    // out.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // The names come without their path and in a set, so a comparison does not depend on the order
    // in which the system lists them. Folders below this one are not searched.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            found.insert(entry.path().filename().string());
        }
        return found;
    }

  private:
    std::filesystem::path path_;
};

std::string contents(const std::string& path) {
    // Binary mode keeps Windows from turning "\r\n" into "\n" on reading, so the comparisons see
    // the bytes as the run wrote them. A file that cannot be opened reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(WindowsRun, WritesTheReportFilesBesideTheConsole) {
    ScratchFolder folder;
    const std::string junit = folder.file("junit.xml");
    const std::string json = folder.file("events.jsonl");
    // A file of an earlier run is replaced.
    std::ofstream(junit) << "the last run's report";
    // The temporary stream above closed its file at the end of the statement, so the old text is
    // on disk and the file is free for the child to replace.
    ChildResult run =
        run_fixture_suite({"--test-threads", "1", "--exact", "passes", "integration_passes"},
                          {{"TEST_JUNIT_FILE", junit}, {"TEST_JSON_FILE", json}});
    // Writing report files must leave the console report as it is without them.
    EXPECT_EQ(normalized(run.out),
              "\nrunning 2 tests\ntest integration_passes ... ok\ntest passes ... ok\n" +
                  summary("ok", 2, 0, 2));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(contents(junit), two_passes_document);
    // The suite's duration varies and may be written with an exponent, as in 1.2e-05, so the
    // pattern takes digits, points, "e" and minus signs. Everything else in the file is compared
    // literally.
    EXPECT_EQ(std::regex_replace(contents(json), std::regex(R"("exec_time": [0-9.e-]+)"),
                                 "\"exec_time\": T"),
              R"({ "type": "suite", "event": "started", "test_count": 2 }
{ "type": "test", "event": "started", "name": "integration_passes" }
{ "type": "test", "name": "integration_passes", "event": "ok" }
{ "type": "test", "event": "started", "name": "passes" }
{ "type": "test", "name": "passes", "event": "ok" }
{ "type": "suite", "event": "ok", "passed": 2, "failed": 0, "ignored": 0, "measured": 0, "filtered_out": )" +
                  filtered_out(2) + R"(, "exec_time": T })" + "\n");
    // Comparing the full set of names shows that the run leaves no other file, such as a temporary
    // one, beside the two reports.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"events.jsonl", "junit.xml"}));

    // Folders on the way to the file are missing, for which Windows has error 3, path not found,
    // rather than 2, file not found. The expected text is built by the harness's own rendering of
    // that error, so the system's wording is not repeated here.
    const std::string missing = "C:\\no-such-folder\\deeper\\junit.xml";
    ChildResult error = run_fixture_suite({"passes"}, {{"TEST_JUNIT_FILE", missing}});
    // No test has been announced yet: the report file is opened before the run starts.
    EXPECT_EQ(error.out, "");
    EXPECT_EQ(error.err, "error: io error when creating TEST_JUNIT_FILE `" + missing +
                             "`: " + harness::debug_text(harness::IoError::os(3)) + "\n");
    EXPECT_EQ(error.status, 101);
}

TEST(WindowsRun, ArgumentsArriveWholeThroughTheCommandLine) {
    // Windows passes a program one command line, not a list of arguments, so spaces, quotes and
    // backslashes have to survive being joined and split again. With `--exact`, the test is listed
    // only if its name arrives unchanged.
    ChildResult quoted =
        run_fixture_suite({"--list", "--exact", "escaping::prints \"markup\" <&> \\ text"});
    EXPECT_EQ(quoted.out,
              "escaping::prints \"markup\" <&> \\ text: test\n\n1 test, 0 benchmarks\n");
    // The bytes are UTF-8 for an accented letter and the euro sign. No test has this name, so the
    // expected result is an empty listing rather than an error about the argument.
    ChildResult non_ascii = run_fixture_suite({"--list", "--exact", "caf\xc3\xa9 \xe2\x82\xac"});
    EXPECT_EQ(non_ascii.out, "0 tests, 0 benchmarks\n");
    ChildResult help = run_fixture_suite({"--help"});
    // Only the start is compared, so the help text can change without breaking this test.
    EXPECT_EQ(help.out.substr(0, 7), "Usage: ");
    EXPECT_EQ(help.status, 0);
}

TEST(WindowsRun, SettingsComeFromTheEnvironment) {
    ChildResult run = run_fixture_suite({"--exact", "fails::expect_ne"}, {{"BACKTRACE", "1"}});
    // The text searched for runs without a gap from the assertion's last line to the closing note,
    // so it is found only if the test's own function is the single frame shown.
    EXPECT_NE(run.out.find("right: Some(0)\nstack backtrace:\n  0: fixture::fails_expect_ne()\n"
                           "note: Some details are omitted, run with `BACKTRACE=full` for a "
                           "verbose backtrace.\n"),
              std::string::npos)
        << run.out;
    // The value is no number, so it is refused, and the message must quote its non-ASCII letter as
    // the same UTF-8 bytes that were put into the environment.
    ChildResult threads = run_fixture_suite({"--exact", "passes"}, {{"TEST_THREADS", "z\xc3\xa9"}});
    EXPECT_NE(threads.err.find("TEST_THREADS is `z\xc3\xa9`, should be a positive integer."),
              std::string::npos)
        << threads.err;
    EXPECT_EQ(threads.status, 101);
}

TEST(WindowsColour, AlwaysWithoutADescribedTerminalOrAConsoleIsPlain) {
    // Asking for colour with `always` is not enough: without a description of the terminal the
    // report must equal the plain one, escape sequences and all compared.
    const std::string plain = "\nrunning 1 test\ntest passes ... ok\n" + summary("ok", 1, 0, 1);
    EXPECT_EQ(normalized(run_fixture_suite({"--color", "always", "--exact", "passes"}).out), plain);
    // Windows has no terminal-description database: a named terminal changes nothing.
    EXPECT_EQ(normalized(run_fixture_suite({"--color", "always", "--exact", "passes"},
                                           {{"TERM", "xterm-256color"}})
                             .out),
              plain);
}

TEST(WindowsColour, TheMinttyConsoleGetsTheBuiltInDescription) {
    ChildResult run = run_fixture_suite({"--color", "always", "--exact", "passes"},
                                        {{"TERM", "xterm"}, {"MSYSCON", "mintty.exe"}});
    // Escape code 32 switches to green and 0 resets, so the colour encloses just the word "ok", in
    // the test's line and in the summary, and leaves the text around it plain.
    EXPECT_EQ(normalized(run.out),
              "\nrunning 1 test\ntest passes ... \x1b[32mok\x1b[0m\n\ntest result: "
              "\x1b[32mok\x1b[0m. 1 passed; 0 failed; 0 ignored; 0 measured; " +
                  filtered_out(1) + " filtered out; finished in T\n\n");
    // A pipe is no terminal: auto colours nothing.
    ChildResult automatic =
        run_fixture_suite({"--exact", "passes"}, {{"TERM", "xterm"}, {"MSYSCON", "mintty.exe"}});
    EXPECT_EQ(normalized(automatic.out),
              "\nrunning 1 test\ntest passes ... ok\n" + summary("ok", 1, 0, 1));
}

// The C runtime's abort() ends a process with status 3.
constexpr int aborted_status = 3;

// The whole report of a one-test run whose test crashed, printing `output` before the crash.
std::string crashed_run_report(const std::string& test, const std::string& output,
                               const std::string& signal) {
    // `output` has to end with a newline, since the crash note follows it directly. The summary is
    // fixed at 0 passed and 1 failed of 1 selected, so the report fits only runs whose filter
    // keeps a single test.
    return "\nrunning 1 test\ntest " + test + " ... FAILED\n\nfailures:\n\n---- " + test +
           " stdout ----\n" + output + "note: crashed: " + signal + "\n\nfailures:\n    " + test +
           "\n" + summary("FAILED", 0, 1, 1);
}

TEST(WindowsEnd, ATestThatAbortsIsReportedWithWhatItHadCaptured) {
    ChildResult run = run_fixture_suite(
        {"--include-ignored", "--test-threads", "1", "--exact", "ends_the_process_by_aborting"});
    EXPECT_EQ(normalized(run.out), crashed_run_report("ends_the_process_by_aborting",
                                                      "printed before the abort\n", "SIGABRT"));
    // The report is complete, yet the process does not end with the 101 of an ordinary failed run:
    // it keeps the status of the abort, so a caller can tell the two apart.
    EXPECT_EQ(run.status, aborted_status);
}

TEST(WindowsEnd, ATestThatEndsTheProcessIsReportedWithWhatItHadCaptured) {
    ChildResult run = run_fixture_suite(
        {"--include-ignored", "--test-threads", "1", "--exact", "ends_the_process"});
    // The captured output has two parts here: what the test printed, then an ordinary failure
    // report with its location and hint. The failure cannot be thrown out of its place, so the
    // process terminates, which by default means abort; hence SIGABRT and status 3.
    EXPECT_EQ(normalized(run.out),
              crashed_run_report("ends_the_process",
                                 "printed before the end\n\n" +
                                     report_line("ends_the_process", "harness::fail_test") +
                                     "failed where nothing may throw\n" + hint,
                                 "SIGABRT"));
    EXPECT_EQ(run.status, aborted_status);
}

TEST(WindowsEnd, ATestThatDereferencesNullIsReportedInTheReportFilesToo) {
    ScratchFolder folder;
    const std::string junit = folder.file("junit.xml");
    const std::string json = folder.file("events.jsonl");
    ChildResult run = run_fixture_suite(
        {"--include-ignored", "--test-threads", "1", "--exact", "with_a_crash::dereferences_null"},
        {{"TEST_JUNIT_FILE", junit}, {"TEST_JSON_FILE", json}});
    EXPECT_EQ(normalized(run.out),
              crashed_run_report("with_a_crash::dereferences_null",
                                 "printed before the null dereference\n", "SIGSEGV"));
    // This is Windows' status for an access violation. It does not fit a positive `int`, so the
    // cast gives -1073741819, the form in which the signed `status` holds it.
    EXPECT_EQ(run.status, static_cast<int>(0xC0000005u));
    const std::string document = contents(junit);
    EXPECT_NE(document.find("<failure message=\"crashed: SIGSEGV\" type=\"assert\"/>"),
              std::string::npos)
        << document;
    // The closing tag shows that the document was finished in spite of the crash and not cut off
    // at the point where the process failed.
    EXPECT_TRUE(document.ends_with("</testsuites>\n")) << document;
    const std::string events = std::regex_replace(
        contents(json), std::regex(R"("exec_time": [0-9.e-]+)"), "\"exec_time\": T");
    EXPECT_NE(events.find(R"("message": "crashed: SIGSEGV" })"), std::string::npos) << events;
    // The suite's line must be the last one, with the crashed test counted as failed, so that a
    // reader of the events gets the totals even for a run that crashed.
    EXPECT_TRUE(events.ends_with(
        R"({ "type": "suite", "event": "failed", "passed": 0, "failed": 1, "ignored": 0, )"
        R"("measured": 0, "filtered_out": )" +
        filtered_out(1) + R"(, "exec_time": T })" + "\n"))
        << events;
    EXPECT_EQ(folder.names(), (std::set<std::string>{"events.jsonl", "junit.xml"}));
}

TEST(WindowsEnd, ATestThatOverflowsItsStackIsReportedWithWhatItHadCaptured) {
    // The check comes before the child is started, because under wine that child would never end
    // and the test would hang with it.
    if (running_under_wine()) {
        GTEST_SKIP() << "wine cannot raise the stack-overflow exception on a thread whose stack "
                        "is used up: the process hangs";
    }
    ChildResult run = run_fixture_suite({"--include-ignored", "--test-threads", "1", "--exact",
                                         "ends_the_process_by_overflowing_the_stack"});
    EXPECT_EQ(normalized(run.out), crashed_run_report("ends_the_process_by_overflowing_the_stack",
                                                      "printed before the overflow\n", "SIGSEGV"));
    // The status for a stack overflow, -1073741571 as an `int`. The report names SIGSEGV just as
    // for a null dereference, so the status is what tells the two apart.
    EXPECT_EQ(run.status, static_cast<int>(0xC00000FDu));
}

TEST(WindowsRun, KeepsExclusiveGroupsAndSerialTestsApart) {
    // Four threads give the tests a chance to overlap; on one thread they would be kept apart
    // anyway and the run would show nothing. Without `--exact`, the filter selects all 6 tests
    // under `exclusive::`.
    const ChildResult run = run_fixture_suite({"--test-threads", "4", "exclusive::"});
    EXPECT_EQ(run.status, 0) << run.out;
    // Only the end of the output is compared, since the order of the result lines can differ from
    // run to run on several threads.
    EXPECT_TRUE(normalized(run.out).ends_with(summary("ok", 6, 0, 6))) << run.out;
}

TEST(WindowsEnd, AnUnwritableLogFileIsAnIoErrorWithTheSystemsText) {
    ChildResult run =
        run_fixture_suite({"--logfile", "C:\\no-such-folder\\deeper\\log.txt", "passes"});
    // The folder is missing as in the report file test, so the system's error is again 3. It is
    // reported as a plain error line, not as a failure with a source position.
    EXPECT_EQ(run.err, "error: io error when listing tests: " +
                           harness::debug_text(harness::IoError::os(3)) + "\n");
    EXPECT_EQ(run.status, 101);
}

}  // namespace
}  // namespace selftest
