// The suite against the bundled checker: all four tests pass whatever the thread count, and each
// leaves its scratch directory on disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "suite_run.hpp"
#include "temporary_folder.hpp"

namespace selftest {
namespace {

using testing::HasSubstr;

// The parameter is the list of extra command-line arguments for the suite; an empty list leaves
// the thread count to the suite's default.
class BundledChecker : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BundledChecker, AllFourTestsPassAndLeaveTheirScratchDirectories) {
    TemporaryFolder temp;
    SuiteRun run = run_suite(bundled_suite(), temp.path(), GetParam());
    EXPECT_EQ(run.result.status, 0) << run.result.out << run.result.err;
    for (std::string_view test : suite_tests) {
        EXPECT_EQ(run.outcome(test), "ok") << test;
    }
    // The leading line feed pins the summary to the start of a line, and the text stops before the
    // elapsed time, which differs from run to run.
    EXPECT_THAT(run.result.out, HasSubstr("\ntest result: ok. 4 passed; 0 failed; 0 ignored; 0 "
                                          "measured; 0 filtered out; finished in "));

    const std::vector<std::string> directories = scratch_directories(temp.path());
    ASSERT_EQ(directories.size(), 4u);
    // The first group captures the process id: fe-scanenum-4242-0 gives 4242.
    const std::regex name(R"(fe-scanenum-(\d+)-\d+)");
    std::set<std::string> process_ids;
    for (const std::string& directory : directories) {
        std::smatch parts;
        // The whole name has to match. A mismatch ends the test here, before the captured group is
        // read.
        ASSERT_TRUE(std::regex_match(directory, parts, name)) << directory;
        process_ids.insert(parts[1]);
        EXPECT_TRUE(std::filesystem::is_directory(temp.path() / directory / ".git"));
        EXPECT_TRUE(std::filesystem::is_regular_file(temp.path() / directory / "ferrule.toml"));
    }
    // One distinct id means that all four tests ran in a single process, so the last number is
    // what keeps their directories apart.
    EXPECT_EQ(process_ids.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(ThreadCounts, BundledChecker,
                         testing::Values(std::vector<std::string>{},
                                         std::vector<std::string>{"--test-threads", "1"},
                                         std::vector<std::string>{"--test-threads", "2"},
                                         std::vector<std::string>{"--test-threads", "3"},
                                         std::vector<std::string>{"--test-threads", "4"},
                                         std::vector<std::string>{"--test-threads", "16"}),
                         [](const auto& info) {
                             // The empty list is handled first because back() needs an element;
                             // {"--test-threads", "16"} becomes threads_16.
                             return info.param.empty() ? std::string("default_threads")
                                                       : "threads_" + info.param.back();
                         });

}  // namespace
}  // namespace selftest
