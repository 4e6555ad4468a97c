// What test engines ask of a run through the environment: one shard of the tests, a filter and
// fail fast of their own, a junit file (under Bazel), a shard status file touched before the tests
// run and a premature-exit file that only a run ending normally removes; and bad values of each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "fixture_run.hpp"
#include "report_checks.hpp"
#include "temporary_folder.hpp"

namespace selftest {
namespace {

using testing::HasSubstr;

// The names a listing lists, one per "NAME: kind" line.
std::vector<std::string> listed_names(const std::string& listing) {
    std::vector<std::string> names;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        // The last ": " splits the line, so a name that holds ": " itself stays whole: "a: b:
        // test" gives "a: b". Lines without one, such as the blank line and the closing count of
        // tests and benchmarks, are skipped.
        const std::size_t colon = line.rfind(": ");
        if (colon != std::string::npos) {
            names.push_back(line.substr(0, colon));
        }
    }
    return names;
}

// Checks that three shards are a true partition: each shard is smaller than the whole listing, and
// together they name each test exactly once, under either pair of variable names.
TEST(Sharding, ThreeShardsTogetherListEveryTestOnce) {
    const ChildResult whole = run_fixture_suite({"--list"});
    const std::vector<std::string> all = listed_names(whole.out);
    // With an empty listing the loops over the names would check nothing and pass, so the test
    // stops here.
    ASSERT_FALSE(all.empty());
    for (const auto& [total, index] : {std::pair{"TEST_TOTAL_SHARDS", "TEST_SHARD_INDEX"},
                                       std::pair{"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"}}) {
        std::map<std::string, int> times_listed;
        for (const char* shard : {"0", "1", "2"}) {
            const ChildResult run = run_fixture_suite({"--list"}, {{total, "3"}, {index, shard}});
            EXPECT_EQ(run.status, 0) << run.err;
            const std::vector<std::string> names = listed_names(run.out);
            // Were the shard settings ignored, each run would list the whole suite; the strict
            // comparison catches that at the shard concerned.
            EXPECT_LT(names.size(), all.size()) << index << "=" << shard;
            for (const std::string& name : names) {
                ++times_listed[name];
            }
        }
        // The size has to be compared before the loop below, because `times_listed[name]` inserts
        // a zero for a name that no shard listed. Equal sizes here and a count of 1 for each name
        // there also rule out a name that only a sharded listing has.
        EXPECT_EQ(times_listed.size(), all.size()) << total;
        for (const std::string& name : all) {
            EXPECT_EQ(times_listed[name], 1) << total << ": " << name;
        }
    }
}

TEST(Sharding, TheCountsOfAShardedRunAreTheShards) {
    // Of these two, "passes" is in shard 0 of 3 and "fails::expect_true" in shard 2.
    const ChildResult run =
        run_fixture_suite({"--exact", "passes", "fails::expect_true"},
                          {{"TEST_TOTAL_SHARDS", "3"}, {"TEST_SHARD_INDEX", "2"}});
    EXPECT_EQ(run.status, 101);
    const std::string out = normalized(run.out);
    EXPECT_THAT(out, HasSubstr("\nrunning 1 test\ntest fails::expect_true ... FAILED\n"));
    // The argument is 1 although the command line selects two tests: the one that belongs to
    // another shard counts as filtered out, just like a test that no filter matches.
    EXPECT_THAT(out, HasSubstr("test result: FAILED. 0 passed; 1 failed; 0 ignored; 0 measured; " +
                               filtered_out(1) + " filtered out; finished in T\n"));
}

// A set of variables that the run must refuse, with the line of standard error that explains the
// refusal.
struct BadSetting {
    std::map<std::string, std::optional<std::string>> environment;
    std::string message;
};

TEST(Sharding, ABadSettingEndsTheRunBeforeAnyTest) {
    // The cases are an index equal to the total (3 of 3, the first value out of range as indices
    // start at 0), an index that is no number, a total of zero, and an index without a total.
    const BadSetting cases[] = {
        {{{"TEST_TOTAL_SHARDS", "3"}, {"TEST_SHARD_INDEX", "3"}},
         "TEST_SHARD_INDEX is `3`, should be a number below TEST_TOTAL_SHARDS (3).\n"},
        {{{"TEST_TOTAL_SHARDS", "3"}, {"TEST_SHARD_INDEX", "x"}},
         "TEST_SHARD_INDEX is `x`, should be a number below TEST_TOTAL_SHARDS (3).\n"},
        {{{"GTEST_TOTAL_SHARDS", "0"}, {"GTEST_SHARD_INDEX", "0"}},
         "GTEST_TOTAL_SHARDS is `0`, should be a number greater than 0.\n"},
        {{{"TEST_SHARD_INDEX", "0"}},
         "TEST_TOTAL_SHARDS is not set, should be set with TEST_SHARD_INDEX.\n"},
    };
    for (const BadSetting& c : cases) {
        const ChildResult run = run_fixture_suite({"passes"}, c.environment);
        EXPECT_EQ(run.status, 101) << c.message;
        // Not even the "running" line may be printed, which shows that the settings are read
        // before the run starts.
        EXPECT_EQ(run.out, "") << c.message;
        // The leading ":\n" requires the message to start a line of its own, right after a line
        // that ends in a colon, without fixing the source position given there.
        EXPECT_THAT(run.err, HasSubstr(":\n" + c.message)) << c.message;
    }
}

TEST(ShardStatusFile, IsCreatedBeforeTheTestsRunShardedOrNot) {
    TemporaryFolder folder;
    for (const char* variable : {"TEST_SHARD_STATUS_FILE", "GTEST_SHARD_STATUS_FILE"}) {
        // Each variable gets a file named after itself, so the file left by the first round cannot
        // satisfy the check of the second.
        const auto path = folder.path() / variable;
        const ChildResult run =
            run_fixture_suite({"--exact", "passes"}, {{variable, path.string()}});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(std::filesystem::exists(path)) << variable;
    }
    // The parent folder does not exist, so creating the file fails. The empty standard output then
    // shows that the file is created before the run prints anything.
    const auto missing = folder.path() / "no-such-folder" / "status";
    const ChildResult run =
        run_fixture_suite({"passes"}, {{"TEST_SHARD_STATUS_FILE", missing.string()}});
    EXPECT_EQ(run.status, 101);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "error: io error when creating TEST_SHARD_STATUS_FILE `" + missing.string() +
                           "`: Os { code: 2, kind: NotFound, message: \"No such file or "
                           "directory\" }\n");
}

TEST(PrematureExitFile, IsRemovedByARunThatEndsNormallyOnly) {
    TemporaryFolder folder;
    const auto path = folder.path() / "premature-exit";
    // A run with a failing test still ends normally: status 101 comes from an orderly exit, and
    // the file must be gone by then.
    const ChildResult failed = run_fixture_suite({"--exact", "passes", "fails::expect_true"},
                                                 {{"TEST_PREMATURE_EXIT_FILE", path.string()}});
    EXPECT_EQ(failed.status, 101);
    EXPECT_FALSE(std::filesystem::exists(path)) << "after a run with a failure";
    // The path is the same as before and was just seen to be absent, so a file found after this
    // run can only be one that this run created and did not get to remove.
    const ChildResult crashed =
        run_fixture_suite({"--include-ignored", "--exact", "with_a_crash::aborts"},
                          {{"TEST_PREMATURE_EXIT_FILE", path.string()}});
    EXPECT_TRUE(crashed.signal);
    EXPECT_TRUE(std::filesystem::exists(path)) << "after a crash";
}

TEST(BazelJunitFile, IsWrittenUnderBazelOnly) {
    TemporaryFolder folder;
    const auto path = folder.path() / "test.xml";
    // The output path alone must have no effect. As the file is checked to be absent here, the
    // document read further down must come from the second run.
    const ChildResult outside =
        run_fixture_suite({"--exact", "passes"}, {{"XML_OUTPUT_FILE", path.string()}});
    EXPECT_EQ(outside.status, 0) << outside.err;
    EXPECT_FALSE(std::filesystem::exists(path));
    // One shard with index 0 is a valid setting that keeps both tests, hence the count of 2 in the
    // document.
    const ChildResult under_bazel = run_fixture_suite({"--exact", "passes", "fails::expect_true"},
                                                      {{"XML_OUTPUT_FILE", path.string()},
                                                       {"BAZEL_TEST", "1"},
                                                       {"TEST_TOTAL_SHARDS", "1"},
                                                       {"TEST_SHARD_INDEX", "0"}});
    EXPECT_EQ(under_bazel.status, 101);
    // The console keeps its own format.
    EXPECT_THAT(under_bazel.out, HasSubstr("test passes ... ok\n"));
    // A file that could not be opened reads as an empty string, which has no testsuite to give the
    // counts below.
    std::ifstream file(path);
    const std::string document{std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>()};
    expect_valid_junit(document);
    EXPECT_EQ(xpath_string(document, "//testsuite/@tests"), "2");
    EXPECT_EQ(xpath_string(document, "//testsuite/@failures"), "1");
}

TEST(TestBridge, FilterAndFailFastAreTakenAsTheCommandLineWouldGiveThem) {
    // `--exact` comes without a name: the filter is in the environment, and the flag has to apply
    // to it. Only one test runs although the name of `integration_passes` contains "passes" too.
    const ChildResult filtered =
        run_fixture_suite({"--exact"}, {{"TESTBRIDGE_TEST_ONLY", "passes"}});
    EXPECT_EQ(filtered.status, 0) << filtered.err;
    EXPECT_THAT(normalized(filtered.out), HasSubstr("\nrunning 1 test\ntest passes ... ok\n"));
    // A single thread makes the count certain: with more, other failing tests could already be
    // under way when the first failure stops the run.
    const ChildResult fail_fast = run_fixture_suite({"--test-threads", "1", "fails::"},
                                                    {{"TESTBRIDGE_TEST_RUNNER_FAIL_FAST", "1"}});
    EXPECT_EQ(fail_fast.status, 101);
    EXPECT_THAT(normalized(fail_fast.out), HasSubstr("test result: FAILED. 0 passed; 1 failed;"));
    const ChildResult zero = run_fixture_suite({"--test-threads", "1", "fails::"},
                                               {{"TESTBRIDGE_TEST_RUNNER_FAIL_FAST", "0"}});
    // The value 0 leaves fail fast off, so more than one test fails. The space before the 1
    // matters: without it, a count such as "11 failed;" would match as well.
    EXPECT_THAT(normalized(zero.out), testing::Not(HasSubstr(" 1 failed;")));
}

}  // namespace
}  // namespace selftest
