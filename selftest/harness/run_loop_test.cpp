/*
 * Runs small registries through run_tests and compares the text of the report. Most tests go
 * through run(), which wires a MemoryOutput, an empty FakeEnvironment and a report writer together
 * and returns the success flag with the written text. The test bodies differ mainly in how long
 * they sleep, and the tests rely on those lengths: 700 ms is meant to outlast a short notice
 * deadline or a failure in another thread. Where the order of the report matters, one thread is
 * used or a sleep separates the results.
 */
#include "run/run_loop.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <thread>
#include <vector>

#include "fake_environment.hpp"
#include "harness/check.hpp"
#include "memory_output.hpp"
#include "report/report_writer_factory.hpp"

namespace harness {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

void passes() {}
void fails() {
    fail_test("planned failure");
}
void sleeps_a_little() {
    std::this_thread::sleep_for(30ms);
}
void sleeps_past_the_notice() {
    std::this_thread::sleep_for(700ms);
}

// These flags are at namespace scope because the held test may still be running in its thread
// after the test that started it has returned.
std::atomic<bool> held_test_released{false};
std::atomic<bool> held_test_finished{false};

// Runs until the test releases it (or ten seconds pass, so that a broken run cannot hang).
void held_until_released() {
    for (int i = 0; i < 10'000 && !held_test_released; ++i) {
        std::this_thread::sleep_for(1ms);
    }
    // Set however the loop ends, so a false value means that the body has not yet got past its
    // wait.
    held_test_finished = true;
}

struct RunResult {
    bool success;
    std::string report;
};

// Takes the configuration by value, so its changes stay local. The writer and the run must be
// given the same thread count, which is 1 when the configuration sets none.
RunResult run(const std::vector<TestRecord>& registry, RunConfig config,
              std::chrono::nanoseconds long_running_after = long_running_notice_after) {
    MemoryOutput out;
    FakeEnvironment environment;
    // Without colours the report holds no escape sequences that would break up the expected texts.
    config.colour = ColourMode::never;
    const std::size_t threads = config.test_threads.value_or(1);
    std::unique_ptr<ReportWriter> writer =
        make_report_writer(WriterSetup{out.output(), config, threads, environment});
    bool success = run_tests(config, registry, *writer, RunSettings{threads, long_running_after});
    return {success, out.contents()};
}

RunConfig with_threads(std::size_t threads) {
    RunConfig config;
    config.test_threads = threads;
    return config;
}

std::size_t occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    // The search resumes one character further on, so overlapping matches count too: "aa" occurs
    // twice in "aaa".
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

TEST(TestRun, LongRunningNoticeAppearsOnceForATestPastItsDeadline) {
    std::vector<TestRecord> registry = {
        TestRecord{.name = "slow", .test_fn = sleeps_past_the_notice},
        TestRecord{.name = "quick", .test_fn = passes},
    };
    // The slow test takes 700 ms, more than three times the deadline, so a notice that repeated at
    // each interval would be counted more than once. The second thread lets "quick" run meanwhile.
    RunResult result = run(registry, with_threads(2), 200ms);
    EXPECT_EQ(occurrences(result.report, "has been running for over"), 1u) << result.report;
    // The text says 60 seconds even though the deadline here is 200 ms.
    EXPECT_THAT(result.report, HasSubstr("test slow has been running for over 60 seconds\n"));
    EXPECT_TRUE(result.success);
}

TEST(TestRun, NoNoticeForATestThatFinishesBeforeItsDeadline) {
    std::vector<TestRecord> registry = {
        TestRecord{.name = "a", .test_fn = sleeps_a_little},
        TestRecord{.name = "b", .test_fn = sleeps_a_little},
    };
    // The bodies sleep 30 ms against a deadline of 5 s, which leaves ample room on a slow machine.
    RunResult result = run(registry, with_threads(2), 5s);
    EXPECT_EQ(occurrences(result.report, "has been running"), 0u) << result.report;
}

TEST(TestRun, SequentialModeNeverGivesTheNotice) {
    std::vector<TestRecord> registry = {
        TestRecord{.name = "slow", .test_fn = sleeps_past_the_notice},
    };
    // The test outlasts the deadline by 600 ms, so the missing notice is due to the single thread
    // and not to a quick finish.
    RunResult result = run(registry, with_threads(1), 100ms);
    EXPECT_EQ(result.report.find("has been running"), std::string::npos) << result.report;
    EXPECT_THAT(result.report, HasSubstr("\nrunning 1 test\ntest slow ... ok\n"));
}

TEST(TestRun, TerseWritesAProgressMarkAfterEveryEightySevenMarks) {
    std::vector<TestRecord> registry(200, TestRecord{.name = "t", .test_fn = passes});
    // Eight threads may finish in any order, but every test passes and gives the same mark, so the
    // text stays fixed.
    RunConfig config = with_threads(8);
    config.format = "terse";
    RunResult result = run(registry, config);
    // 200 marks split into 87, 87 and 26. The counts after the full lines are running totals, and
    // the last, short line has none.
    std::string line(87, '.');
    std::string expected_start = "\nrunning 200 tests\n" + line + " 87/200\n" + line +
                                 " 174/200\n" + std::string(26, '.') +
                                 "\ntest result: ok. 200 "
                                 "passed; 0 failed; 0 ignored; 0 measured; 0 filtered out; ";
    EXPECT_EQ(result.report.substr(0, expected_start.size()), expected_start);
}

TEST(TestRun, TerseEndsALineOfMarksBeforeAFailure) {
    std::vector<TestRecord> registry = {
        TestRecord{.name = "first", .test_fn = passes},
        TestRecord{.name = "second", .test_fn = passes},
        TestRecord{.name = "broken", .test_fn = fails},
        TestRecord{.name = "last", .test_fn = passes},
    };
    RunConfig config = with_threads(1);
    config.format = "terse";
    RunResult result = run(registry, config);
    // The two marks before the failure are closed with their count, 2/4, so that the failure gets
    // a line of its own; the mark of the last test then starts a new line.
    EXPECT_THAT(result.report, HasSubstr("\nrunning 4 tests\n.. 2/4\nbroken --- FAILED\n.\n"));
    EXPECT_FALSE(result.success);
}

TEST(TestRun, FailFastStopsAtTheFirstFailureInSequentialMode) {
    std::vector<TestRecord> registry = {
        TestRecord{.name = "a", .test_fn = passes},
        TestRecord{.name = "b", .test_fn = fails},
        TestRecord{.name = "c", .test_fn = passes},
    };
    RunConfig config = with_threads(1);
    config.fail_fast = true;
    RunResult result = run(registry, config);
    // Test c is in none of the counts: it was not started, which is not the same as ignored.
    EXPECT_THAT(result.report, HasSubstr("test result: FAILED. 1 passed; 1 failed; 0 ignored"));
    EXPECT_EQ(result.report.find("test c"), std::string::npos);
    EXPECT_FALSE(result.success);
}

TEST(TestRun, FailFastInConcurrentModeReportsOnlyWhatArrived) {
    std::vector<TestRecord> registry = {
        TestRecord{.name = "slow_one", .test_fn = sleeps_past_the_notice},
        TestRecord{.name = "slow_two", .test_fn = sleeps_past_the_notice},
        TestRecord{.name = "broken", .test_fn = fails},
        TestRecord{.name = "never_started", .test_fn = passes},
    };
    // Three threads are taken by the first three tests. "broken" fails at once while both slow
    // tests still sleep, so the fourth is not started.
    RunConfig config = with_threads(3);
    config.fail_fast = true;
    RunResult result = run(registry, config);
    EXPECT_THAT(result.report, HasSubstr("test broken ... FAILED\n"));
    // The two slow tests were started but had delivered no result by then, so they appear in no
    // count.
    EXPECT_THAT(result.report, HasSubstr("test result: FAILED. 0 passed; 1 failed; 0 ignored; 0 "
                                         "measured; 0 filtered out;"));
    EXPECT_EQ(result.report.find("never_started"), std::string::npos);
}

TEST(TestRun, AnIoErrorEndsTheRunWithoutWaitingForRunningTests) {
    std::vector<TestRecord> registry = {
        TestRecord{.name = "held", .test_fn = held_until_released},
        TestRecord{.name = "quick", .test_fn = passes},
    };
    RunConfig config = with_threads(4);
    // On Linux, every write to this device fails because there is no space left, which gives the
    // run a real I/O error.
    config.logfile = "/dev/full";
    MemoryOutput out;
    FakeEnvironment environment;
    std::unique_ptr<ReportWriter> writer =
        make_report_writer(WriterSetup{out.output(), config, 4, environment});
    EXPECT_THROW(run_tests(config, registry, *writer, RunSettings{.thread_count = 4}),
                 ReportIoFailure);
    // Must be read before the release below: the flag is still false only because run_tests gave
    // up without waiting for the held test.
    EXPECT_FALSE(held_test_finished);
    // Lets the held thread end now instead of after its ten-second limit.
    held_test_released = true;
}

TEST(TestRun, ConcurrentResultsArriveInCompletionOrderAndAllAreCounted) {
    std::vector<TestRecord> registry = {
        TestRecord{.name = "slow", .test_fn = sleeps_past_the_notice},
        TestRecord{.name = "fast", .test_fn = passes},
        TestRecord{.name = "ignored", .ignore = true, .test_fn = passes},
    };
    RunResult result = run(registry, with_threads(4));
    // The slow test is registered first, so finding it second shows that results are reported as
    // they finish and not in registry order.
    EXPECT_LT(result.report.find("test fast ... ok"), result.report.find("test slow ... ok"));
    EXPECT_THAT(result.report,
                HasSubstr("test result: ok. 2 passed; 0 failed; 1 ignored; 0 measured; 0 "
                          "filtered out;"));
}

TEST(TestRun, ShuffleSeedIsShownAndOrdersTheRun) {
    std::vector<TestRecord> registry = {
        TestRecord{.name = "git_enumeration_keeps_root_tags_and_drops_ignored_trees",
                   .test_fn = passes},
        TestRecord{.name = "git_off_walks_the_filesystem_inside_a_work_tree", .test_fn = passes},
        TestRecord{.name = "overlapping_roots_record_each_tag_once", .test_fn = passes},
        TestRecord{.name = "unknown_git_strategy_is_a_manifest_error", .test_fn = passes},
    };
    RunConfig config = with_threads(1);
    // Zero is a seed like any other, not a sign that none was given. With one thread the report
    // lists the tests in the order they ran: fourth, third, first and second of the registry.
    config.shuffle_seed = 0;
    RunResult result = run(registry, config);
    EXPECT_THAT(result.report,
                HasSubstr("\nrunning 4 tests (shuffle seed: 0)\n"
                          "test unknown_git_strategy_is_a_manifest_error ... ok\n"
                          "test overlapping_roots_record_each_tag_once ... ok\n"
                          "test git_enumeration_keeps_root_tags_and_drops_ignored_trees ... ok\n"
                          "test git_off_walks_the_filesystem_inside_a_work_tree ... ok\n"));
}

TEST(TestRun, ShuffleWithoutSeedDrawsOneFromTheClock) {
    std::vector<TestRecord> registry = {TestRecord{.name = "a", .test_fn = passes}};
    RunConfig config = with_threads(1);
    config.shuffle = true;
    RunResult result = run(registry, config);
    // The drawn seed differs between runs, so only its presence as a number is checked.
    EXPECT_TRUE(
        std::regex_search(result.report, std::regex(R"(running 1 test \(shuffle seed: \d+\))")))
        << result.report;
}

}  // namespace
}  // namespace harness
