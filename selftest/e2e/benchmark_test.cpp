// Benchmark records: measured with --bench, run once as a test otherwise, listed as benchmarks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "fixture_run.hpp"

namespace selftest {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// Permits the -Z unstable-options argument, which the json and junit formats need.
const std::map<std::string, std::optional<std::string>> unstable = {{"TEST_ALLOW_UNSTABLE", "1"}};

// "passes" stays selected and counted although it does not run: 1 ignored and 1 measured make up
// the 2 announced tests.
TEST(Benchmarks, BenchMeasuresBenchmarksAndIgnoresTests) {
    ChildResult run = run_fixture_suite(
        {"--bench", "--test-threads", "1", "--exact", "passes", "benches::sums_squares"});
    // MatchesRegex has to match the whole output, so only the measured figures are left open as
    // digits. filtered_out(2) takes the number of selected tests.
    EXPECT_THAT(normalized(run.out),
                MatchesRegex("\nrunning 2 tests\ntest passes \\.\\.\\. ignored\n"
                             "test benches::sums_squares \\.\\.\\. bench: [0-9]+ ns/iter \\(\\+/- "
                             "[0-9]+\\)\n\ntest result: ok\\. 0 passed; 0 failed; 1 ignored; 1 "
                             "measured; " +
                             filtered_out(2) + " filtered out; finished in T\n\n"));
    EXPECT_EQ(run.status, 0);
}

// Adding --test moves "passes" from ignored to passed; the benchmark is still measured, not
// counted as passed.
TEST(Benchmarks, WithTestTheTestsRunToo) {
    ChildResult run = run_fixture_suite(
        {"--bench", "--test", "--test-threads", "1", "--exact", "passes", "benches::sums_squares"});
    EXPECT_THAT(normalized(run.out), HasSubstr("1 passed; 0 failed; 0 ignored; 1 measured;"));
}

// Without --bench the benchmark's single run counts under passed, and measured stays 0.
TEST(Benchmarks, WithoutBenchABenchmarkRunsOnceAsATest) {
    ChildResult run = run_fixture_suite({"--exact", "benches::sums_squares"});
    EXPECT_THAT(normalized(run.out), HasSubstr("test benches::sums_squares ... ok\n"));
    EXPECT_THAT(normalized(run.out), HasSubstr("1 passed; 0 failed; 0 ignored; 0 measured;"));
}

TEST(Benchmarks, ListedAsBenchmarks) {
    ChildResult pretty =
        run_fixture_suite({"--list", "--exact", "passes", "benches::sums_squares"});
    // The totals count the two kinds apart, each with its own singular form.
    EXPECT_EQ(pretty.out,
              "passes: test\nbenches::sums_squares: benchmark\n\n1 test, 1 benchmark\n");
    ChildResult json = run_fixture_suite({"-Z", "unstable-options", "--format", "json", "--list",
                                          "--exact", "passes", "benches::sums_squares"},
                                         unstable);
    EXPECT_THAT(json.out,
                HasSubstr("{ \"type\": \"benchmark\", \"event\": \"discovered\", \"name\": "
                          "\"benches::sums_squares\", "));
    // Here "tests" leaves benchmarks out, and "total" is the sum of both: 1 + 1 = 2.
    EXPECT_THAT(json.out,
                HasSubstr("{ \"type\": \"suite\", \"event\": \"completed\", \"tests\": 1, "
                          "\"benchmarks\": 1, \"total\": 2, \"ignored\": 0 }\n"));
}

TEST(Benchmarks, MachineReadableReports) {
    ChildResult json = run_fixture_suite({"-Z", "unstable-options", "--format", "json", "--bench",
                                          "--exact", "benches::sums_squares"},
                                         unstable);
    // A search suffices because other events surround this one; the line ends in the pattern make
    // it match a whole line.
    EXPECT_TRUE(std::regex_search(
        json.out, std::regex("\n\\{ \"type\": \"bench\", \"name\": \"benches::sums_squares\", "
                             "\"median\": [0-9]+, \"deviation\": [0-9]+ \\}\n")))
        << json.out;
    ChildResult junit = run_fixture_suite({"-Z", "unstable-options", "--format", "junit", "--bench",
                                           "--exact", "benches::sums_squares"},
                                          unstable);
    // The name is split at "::": the last part becomes the name, and the rest goes into classname
    // behind "benchmark::".
    EXPECT_TRUE(
        std::regex_search(junit.out, std::regex("<testcase classname=\"benchmark::benches\" "
                                                "name=\"sums_squares\" time=\"[0-9.]+\" />")))
        << junit.out;
}

}  // namespace
}  // namespace selftest
