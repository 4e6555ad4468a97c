// Tests that run past their time limits, in every report format and with one and two threads:
// each such test fails with the limit and the output it printed before, its child is ended, the
// other tests run on, and the run ends soon after the limits without waiting for the hung threads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "fixture_run.hpp"
#include "process_state.hpp"
#include "report_checks.hpp"
#include "temporary_folder.hpp"

namespace selftest {
namespace {

using testing::HasSubstr;
using testing::Not;

// hangs::after_printing has the run's limit from TEST_HARD_TIMEOUT; hangs::with_a_child has its
// own, shorter limit.
constexpr const char* run_limit = "0.5";
// Both limits one after the other, and a second to spare.
constexpr std::chrono::milliseconds run_bound{500 + 300 + 1000};

struct HungRun {
    ChildResult run;
    std::chrono::steady_clock::duration took;
    std::string child_id;
};

// The two hung tests and two passing ones, in the report format `format`, on `threads` threads.
HungRun run_hung_tests(const std::string& format, const std::string& threads) {
    TemporaryFolder folder;
    const std::string id_file = folder.path() / "child-id";
    const auto start = std::chrono::steady_clock::now();
    ChildResult run =
        run_fixture_suite({"-Z", "unstable-options", "--format", format, "--test-threads", threads,
                           "--include-ignored", "--exact", "hangs::after_printing",
                           "hangs::with_a_child", "passes", "integration_passes"},
                          {{"TEST_ALLOW_UNSTABLE", "1"},
                           {"TEST_HARD_TIMEOUT", run_limit},
                           {"FIXTURE_CHILD_ID_FILE", id_file}});
    const auto took = std::chrono::steady_clock::now() - start;
    std::string child_id;
    std::ifstream(id_file) >> child_id;
    return {std::move(run), took, child_id};
}

// What every format shares: the run ends soon with status 101, and the hung test's child is
// gone; the child's sleep would outlast the run by minutes.
void expect_ended_run(const HungRun& hung) {
    EXPECT_LT(hung.took, run_bound);
    EXPECT_EQ(hung.run.status, 101) << hung.run.err;
    ASSERT_FALSE(hung.child_id.empty());
    EXPECT_TRUE(ends_soon(hung.child_id)) << "the test's child " << hung.child_id << " runs on";
}

class TimeLimit : public testing::TestWithParam<const char*> {};

TEST_P(TimeLimit, ConsoleReportShowsTheLimitAndTheOutputBeforeIt) {
    const HungRun hung = run_hung_tests("pretty", GetParam());
    expect_ended_run(hung);
    const std::string out = normalized(hung.run.out);
    EXPECT_THAT(out, HasSubstr("test hangs::after_printing ... FAILED\n"));
    EXPECT_THAT(out, HasSubstr("test hangs::with_a_child ... FAILED\n"));
    EXPECT_THAT(out, HasSubstr("test passes ... ok\n"));
    EXPECT_THAT(out, HasSubstr("test integration_passes ... ok\n"));
    EXPECT_THAT(out, HasSubstr("---- hangs::after_printing stdout ----\nprinted before "
                               "hanging\nnote: test ran past its time limit of 0.5s\n"));
    EXPECT_THAT(out, HasSubstr("---- hangs::with_a_child stdout ----\nstarted a child\nnote: test "
                               "ran past its time limit of 0.3s\n"));
    // The hung test whose child was ended goes on and returns: that late result is not reported.
    EXPECT_THAT(out, Not(HasSubstr("the child ended")));
    EXPECT_THAT(out, HasSubstr("test result: FAILED. 2 passed; 2 failed; 0 ignored; 0 measured; " +
                               filtered_out(4) + " filtered out; finished in T\n"));
}

TEST_P(TimeLimit, JsonReportHasEveryResultOnceAndTheSuiteLineLast) {
    const HungRun hung = run_hung_tests("json", GetParam());
    expect_ended_run(hung);
    const std::vector<JsonObject> lines = parsed_json_lines(hung.run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(member(lines.back(), "type"), "suite");
    EXPECT_EQ(member(lines.back(), "event"), "failed");
    EXPECT_EQ(member(lines.back(), "passed"), "2");
    EXPECT_EQ(member(lines.back(), "failed"), "2");
    std::vector<JsonObject> results;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(results),
                 [](const JsonObject& line) {
                     return member(line, "type") == "test" && member(line, "event") != "started";
                 });
    ASSERT_EQ(results.size(), 4u);
    for (const JsonObject& result : results) {
        const std::string name = member(result, "name");
        if (name == "hangs::after_printing") {
            EXPECT_EQ(member(result, "event"), "failed");
            EXPECT_EQ(member(result, "stdout"), "printed before hanging\n");
            EXPECT_EQ(member(result, "message"), "test ran past its time limit of 0.5s");
        } else if (name == "hangs::with_a_child") {
            EXPECT_EQ(member(result, "event"), "failed");
            EXPECT_EQ(member(result, "stdout"), "started a child\n");
            EXPECT_EQ(member(result, "message"), "test ran past its time limit of 0.3s");
        } else {
            EXPECT_EQ(member(result, "event"), "ok") << name;
        }
    }
}

TEST_P(TimeLimit, JunitReportIsValidWithTheFailures) {
    const HungRun hung = run_hung_tests("junit", GetParam());
    expect_ended_run(hung);
    expect_valid_junit(hung.run.out);
    EXPECT_EQ(xpath_string(hung.run.out, "//testsuite/@failures"), "2");
    EXPECT_EQ(xpath_string(hung.run.out, "//testsuite/@tests"), "4");
    EXPECT_EQ(xpath_string(hung.run.out, "//testcase[@name='after_printing']/failure/@message"),
              "test ran past its time limit of 0.5s");
    EXPECT_EQ(xpath_string(hung.run.out, "//testcase[@name='after_printing']/system-out"),
              "printed before hanging\n");
    EXPECT_EQ(xpath_string(hung.run.out, "//testcase[@name='with_a_child']/failure/@message"),
              "test ran past its time limit of 0.3s");
    EXPECT_EQ(xpath_string(hung.run.out, "count(//testcase[@name='passes']/failure)"), "0");
}

// The text between `start` and `end` in `text`; empty when either is missing.
std::string between(const std::string& text, const std::string& start, const std::string& end) {
    const std::size_t from = text.find(start);
    const std::size_t to = from == std::string::npos ? from : text.find(end, from);
    return to == std::string::npos ? "" : text.substr(from, to - from);
}

TEST_P(TimeLimit, BacktraceSettingAddsTheHungThreadsStackToItsOutput) {
    ChildResult run = run_fixture_suite({"--test-threads", GetParam(), "--include-ignored",
                                         "--exact", "hangs::after_printing", "passes"},
                                        {{"TEST_HARD_TIMEOUT", run_limit}, {"BACKTRACE", "1"}});
    EXPECT_EQ(run.status, 101);
    // The frames of the harness (the handler that records the stack, the test's start-up) are
    // left out; the test's own frame is named.
    const std::string trace =
        between(run.out, "---- hangs::after_printing stdout ----\nprinted before hanging\n",
                "note: Some details are omitted, run with `BACKTRACE=full` for a verbose "
                "backtrace.\nnote: test ran past its time limit of 0.5s\n");
    EXPECT_THAT(trace, HasSubstr("hanging\nstack backtrace:\n  0: ")) << run.out;
    EXPECT_THAT(trace, HasSubstr(": fixture::hangs_after_printing()\n"));
    EXPECT_THAT(trace, Not(HasSubstr("harness")));
    EXPECT_THAT(run.out, HasSubstr("test passes ... ok\n"));
}

TEST(TimeLimitBacktrace, FullSettingShowsTheHarnessFramesToo) {
    ChildResult run = run_fixture_suite({"--include-ignored", "--exact", "hangs::after_printing"},
                                        {{"TEST_HARD_TIMEOUT", run_limit}, {"BACKTRACE", "full"}});
    EXPECT_THAT(run.out, HasSubstr("printed before hanging\nstack backtrace:\n  0: "));
    EXPECT_THAT(run.out, HasSubstr(": fixture::hangs_after_printing()\n"));
    EXPECT_THAT(run.out, HasSubstr("harness::run_test_body"));
    EXPECT_THAT(run.out, Not(HasSubstr("note: Some details are omitted")));
    EXPECT_EQ(run.status, 101);
}

INSTANTIATE_TEST_SUITE_P(Threads, TimeLimit, testing::Values("1", "2"),
                         [](const auto& info) { return std::string("threads_") + info.param; });

struct SettingCase {
    const char* name;
    const char* value;
    // The run's standard error: empty for a good value.
    const char* error;
};

class TimeLimitSetting : public testing::TestWithParam<SettingCase> {};

TEST_P(TimeLimitSetting, GoodValuesRunAndBadOnesEndTheRunBeforeItStarts) {
    const SettingCase& c = GetParam();
    ChildResult run = run_fixture_suite({"--exact", "passes"}, {{"TEST_HARD_TIMEOUT", c.value}});
    if (*c.error == '\0') {
        EXPECT_THAT(run.out, HasSubstr("test passes ... ok\n"));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
        return;
    }
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(normalized(run.err),
                testing::MatchesRegex("\nthread 'main' \\(N\\) failed at "
                                      "harness/src/options/hard_timeout.cpp:[0-9]+:[0-9]+:\n" +
                                      std::string(c.error) +
                                      "\nnote: run with `BACKTRACE=1` environment variable to "
                                      "display a backtrace\n"));
    EXPECT_EQ(run.status, 101);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TimeLimitSetting,
    testing::Values(
        SettingCase{"whole", "30", ""}, SettingCase{"fraction", "0.75", ""},
        SettingCase{"word", "abc",
                    "TEST_HARD_TIMEOUT is `abc`, should be a positive number of seconds\\."},
        SettingCase{"zero", "0",
                    "TEST_HARD_TIMEOUT is `0`, should be a positive number of seconds\\."},
        SettingCase{"negative", "-1",
                    "TEST_HARD_TIMEOUT is `-1`, should be a positive number of seconds\\."},
        SettingCase{"empty", "",
                    "TEST_HARD_TIMEOUT is ``, should be a positive number of seconds\\."},
        SettingCase{"unit", "5s",
                    "TEST_HARD_TIMEOUT is `5s`, should be a positive number of seconds\\."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace selftest
