// Tests whose thread crashes (a null dereference, an abort), in every report format on the console
// and in both report files at once: the crashed test fails with its signal and the output it
// printed before, the tests before it are reported, every report is complete, and then the crash
// ends the process by the same signal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fixture_run.hpp"
#include "report_checks.hpp"
#include "temporary_folder.hpp"

namespace selftest {
namespace {

using testing::HasSubstr;
using testing::Not;

// One crashing fixture test and what every report must say of it. `message` is compared whole in
// JSON and JUnit and follows "note: " on the console; `output` is compared with its final newline.
struct CrashCase {
    std::string test;
    int signal;
    std::string message;
    std::string output;
};

// Each name needs a "::", since the JUnit check and the names of the parameterized tests both use
// the part after it.
const CrashCase crashes[] = {
    {"with_a_crash::dereferences_null", SIGSEGV, "crashed: SIGSEGV",
     "printed before the null dereference\n"},
    {"with_a_crash::aborts", SIGABRT, "crashed: SIGABRT", "printed before the abort\n"},
};

// Reads the whole file byte for byte, without newline translation. A file that cannot be opened
// gives an empty string, not an error, so the checks on the text have to notice it.
std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The JSON lines of the run: every line parses, the suite line ends them with the counts, and the
// crashed test's result holds its message and its output.
void expect_json_report(const std::string& text, const CrashCase& crash) {
    const std::vector<JsonObject> lines = parsed_json_lines(text);
    // Guards the `back()` calls below, which are undefined on an empty vector. A fatal assertion
    // returns from this helper only, so the calling test goes on to its other reports.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(member(lines.back(), "type"), "suite");
    EXPECT_EQ(member(lines.back(), "event"), "failed");
    // Of the three selected tests `passes` is the one that passes; `fails::expect_true` and the
    // crashed test make the two failures.
    EXPECT_EQ(member(lines.back(), "passed"), "1");
    EXPECT_EQ(member(lines.back(), "failed"), "2");
    // A test's "started" line has the same type and name as its result line, so it is skipped to
    // reach the result.
    const auto result = std::find_if(lines.begin(), lines.end(), [&](const JsonObject& line) {
        return member(line, "type") == "test" && member(line, "name") == crash.test &&
               member(line, "event") != "started";
    });
    ASSERT_NE(result, lines.end());
    EXPECT_EQ(member(*result, "event"), "failed");
    EXPECT_EQ(member(*result, "message"), crash.message);
    EXPECT_EQ(member(*result, "stdout"), crash.output);
}

// The JUnit document of the run: valid, with the counts, the crashed test's failure and output.
void expect_junit_report(const std::string& document, const CrashCase& crash) {
    expect_valid_junit(document);
    EXPECT_EQ(xpath_string(document, "//testsuite/@failures"), "2");
    // The test case is looked up by its name without the module: in "with_a_crash::aborts" the
    // "::" is at 12, so the name starts at 14 and is "aborts".
    const std::string name = crash.test.substr(crash.test.find("::") + 2);
    const std::string test_case = "//testcase[@name='" + name + "']";
    EXPECT_EQ(xpath_string(document, test_case + "/failure/@message"), crash.message);
    EXPECT_EQ(xpath_string(document, test_case + "/system-out"), crash.output);
    EXPECT_EQ(xpath_string(document, "count(//testcase[@name='passes']/failure)"), "0");
    EXPECT_EQ(xpath_string(document, "count(//testcase[@name='expect_true']/failure)"), "1");
}

// One crash under one console format; `console` picks both the arguments of the run and the check
// made on its standard output.
struct CrashRun {
    CrashCase crash;
    std::string console;
};

class CrashedTest : public testing::TestWithParam<CrashRun> {};

TEST_P(CrashedTest, IsReportedInEveryReportBeforeItsSignalEndsTheProcess) {
    const CrashCase& crash = GetParam().crash;
    const std::string& console = GetParam().console;
    TemporaryFolder folder;
    const auto junit_path = folder.path() / "junit.xml";
    const auto json_path = folder.path() / "events.jsonl";
    // With one test thread no other test is in progress when the crash comes, so the counts are
    // the same in every run.
    std::vector<std::string> arguments = {"--test-threads", "1",      "--include-ignored",
                                          "--exact",        "passes", "fails::expect_true",
                                          crash.test};
    // The pretty run passes no format option at all; the other formats go in front, together with
    // the option that unlocks them.
    if (console != "pretty") {
        arguments.insert(arguments.begin(), {"-Z", "unstable-options", "--format", console});
    }
    // The report files are requested through the environment, apart from the console format, so a
    // single run yields three reports to compare.
    ChildResult run = run_fixture_suite(arguments, {{"TEST_ALLOW_UNSTABLE", "1"},
                                                    {"TEST_JUNIT_FILE", junit_path.string()},
                                                    {"TEST_JSON_FILE", json_path.string()}});
    // The child has to die by the signal itself; an ordinary exit with a failure status would not
    // do.
    EXPECT_EQ(run.signal, crash.signal) << run.err;
    if (console == "pretty") {
        const std::string out = normalized(run.out);
        EXPECT_THAT(out, HasSubstr("test passes ... ok\n"));
        EXPECT_THAT(out, HasSubstr("test fails::expect_true ... FAILED\n"));
        EXPECT_THAT(out, HasSubstr("test " + crash.test + " ... FAILED\n"));
        // The captured output comes first and the crash note directly after it, so this one
        // substring also pins their order.
        EXPECT_THAT(out, HasSubstr("---- " + crash.test + " stdout ----\n" + crash.output +
                                   "note: " + crash.message + "\n"));
        EXPECT_THAT(out, HasSubstr("test result: FAILED. 1 passed; 2 failed; 0 ignored; 0 "
                                   "measured; " +
                                   filtered_out(3) + " filtered out; finished in T\n"));
    } else if (console == "json") {
        expect_json_report(run.out, crash);
    } else {
        expect_junit_report(run.out, crash);
    }
    // The files are read after the child has died, so they hold just what it managed to write
    // before the signal ended it.
    expect_junit_report(contents(junit_path), crash);
    expect_json_report(contents(json_path), crash);
    // Counts the folder's entries: junit.xml and events.jsonl make 2, and any leftover would make
    // it 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              2)
        << "the junit file's temporary file is left";
}

// Crosses the 2 crashes with the 3 console formats, giving 6 runs.
std::vector<CrashRun> crash_runs() {
    std::vector<CrashRun> runs;
    for (const CrashCase& crash : crashes) {
        for (const char* console : {"pretty", "json", "junit"}) {
            runs.push_back({crash, console});
        }
    }
    return runs;
}

// GoogleTest allows only letters, digits and underscores in these names and needs them unique, so
// the module and its "::" are cut off and the format is added, as in "aborts_json".
INSTANTIATE_TEST_SUITE_P(Runs, CrashedTest, testing::ValuesIn(crash_runs()), [](const auto& info) {
    const std::string& test = info.param.crash.test;
    return test.substr(test.find("::") + 2) + "_" + info.param.console;
});

TEST(CrashedTest, EndsTheRunWithoutWaitingForTheTestsStillRunning) {
    const auto start = std::chrono::steady_clock::now();
    // Two threads let the crash happen while the other test hangs; with one, the hanging test
    // could hold the crashing one back.
    ChildResult run = run_fixture_suite(
        {"-Z", "unstable-options", "--format", "json", "--test-threads", "2", "--include-ignored",
         "--exact", "hangs::after_printing", "with_a_crash::dereferences_null"},
        {{"TEST_ALLOW_UNSTABLE", "1"}});
    // The hung test sleeps for minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(run.signal, SIGSEGV) << run.err;
    const std::vector<JsonObject> lines = parsed_json_lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(member(lines.back(), "type"), "suite");
    // The hung test counts neither as failed nor as passed, so the crash is the only failure.
    EXPECT_EQ(member(lines.back(), "failed"), "1");
    EXPECT_EQ(member(lines.back(), "passed"), "0");
    // The hung test may appear as started, but a line giving it any result fails the check.
    for (const JsonObject& line : lines) {
        if (member(line, "type") == "test" && member(line, "name") == "hangs::after_printing") {
            EXPECT_EQ(member(line, "event"), "started");
        }
    }
}

// Output is not captured here, so the printed text, the result line and the note are looked for
// separately instead of as one block.
TEST(CrashedTest, WithoutCaptureIsReportedAllTheSame) {
    ChildResult run =
        run_fixture_suite({"--no-capture", "--include-ignored", "--exact", "with_a_crash::aborts"});
    EXPECT_EQ(run.signal, SIGABRT) << run.err;
    EXPECT_THAT(run.out, HasSubstr("printed before the abort\n"));
    EXPECT_THAT(run.out, HasSubstr("test with_a_crash::aborts ... FAILED\n"));
    EXPECT_THAT(run.out, HasSubstr("note: crashed: SIGABRT\n"));
    EXPECT_THAT(run.out, HasSubstr("test result: FAILED. 0 passed; 1 failed;"));
}

TEST(CrashedTest, BacktraceSettingAddsTheCrashedThreadsStackToItsOutput) {
    ChildResult run = run_fixture_suite(
        {"--include-ignored", "--exact", "with_a_crash::dereferences_null"}, {{"BACKTRACE", "1"}});
    EXPECT_EQ(run.signal, SIGSEGV) << run.err;
    // Ends in the first frame's number, so the stack has to follow the test's own output with
    // nothing in between.
    const std::string start =
        "---- with_a_crash::dereferences_null stdout ----\nprinted before the null "
        "dereference\nstack backtrace:\n  0: ";
    const std::string end =
        "note: Some details are omitted, run with `BACKTRACE=full` for a verbose "
        "backtrace.\nnote: crashed: SIGSEGV\n";
    const std::size_t from = run.out.find(start);
    ASSERT_NE(from, std::string::npos) << run.out;
    // Searching from `from` accepts only an end that follows the start, which also keeps the
    // length `to - from` from wrapping below zero.
    const std::size_t to = run.out.find(end, from);
    ASSERT_NE(to, std::string::npos) << run.out;
    // Runs from the section's heading up to the closing notes, so the checks below ignore whatever
    // else the console shows.
    const std::string trace = run.out.substr(from, to - from);
    // The frames of the harness (the fault's handler, the test's start-up) are left out; the
    // test's own frame is the first.
    EXPECT_THAT(trace, HasSubstr("  0: fixture::dereferences_null()\n"));
    EXPECT_THAT(trace, Not(HasSubstr("harness")));
}

}  // namespace
}  // namespace selftest
