// Where a build of the suite finds its checker: every byte of the path reaches the checker, and a
// path that cannot name a checker stops configuration with the path and what is wrong with it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "suite_run.hpp"
#include "temporary_folder.hpp"

namespace selftest {
namespace {

using testing::HasSubstr;

TEST(CheckerPath, EveryByteOfAnOddPathReachesTheChecker) {
    TemporaryFolder temp;
    SuiteRun run = run_suite(stand_in_suite("odd_path"), temp.path());
    EXPECT_EQ(run.result.status, 0) << run.result.out << run.result.err;
    for (std::string_view test : suite_tests) {
        EXPECT_EQ(run.outcome(test), "ok") << test;
    }
}

// Configures the project into `build` with FERRULE_EXECUTABLE set to `checker`.
ChildResult configure(const std::filesystem::path& build, const std::string& checker) {
    return run_child({.program = CMAKE_COMMAND,
                      .arguments = {"-S", PROJECT_SOURCE_DIR, "-B", build.string(), "-G",
                                    CMAKE_GENERATOR, "-DFERRULE_EXECUTABLE=" + checker}});
}

TEST(CheckerPath, ConfigurationNamesTheCheckerItChose) {
    TemporaryFolder temp;
    const std::filesystem::path checker = temp.path() / "odd \\ \"folder\" \u00e9" / "ferrule";
    std::filesystem::create_directories(checker.parent_path());
    std::ofstream(checker) << "#!/bin/sh\n";
    std::filesystem::permissions(checker, std::filesystem::perms::owner_all);
    ChildResult result = configure(temp.path() / "build", checker.string());
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_THAT(result.out, HasSubstr("\n-- scan_enumeration: checker " + checker.string() + "\n"));
}

struct UnusableChecker {
    const char* name;
    // A path below the test's temporary folder, or, with `relative`, the path as it is.
    const char* path;
    bool relative;
    const char* problem;
};

class UnusableCheckers : public testing::TestWithParam<UnusableChecker> {};

TEST_P(UnusableCheckers, StopConfigurationNamingThePath) {
    TemporaryFolder temp;
    std::ofstream(temp.path() / "plain-file") << "#!/bin/sh\n";
    std::filesystem::create_directory(temp.path() / "folder");
    const std::string path =
        GetParam().relative ? GetParam().path : (temp.path() / GetParam().path).string();
    ChildResult result = configure(temp.path() / "build", path);
    EXPECT_NE(result.status, 0) << result.out;
    EXPECT_THAT(result.err, HasSubstr("scan_enumeration: checker " +
                                      std::string(GetParam().problem) + ":\n\n    " + path + "\n"));
    EXPECT_THAT(result.out, testing::Not(HasSubstr("-- Generating done")));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnusableCheckers,
    testing::Values(UnusableChecker{"relative", "bin/ferrule", true, "is not an absolute path"},
                    UnusableChecker{"missing", "no-such-ferrule", false, "does not exist"},
                    UnusableChecker{"not_executable", "plain-file", false, "is not executable"},
                    UnusableChecker{"folder", "folder", false,
                                    "is a folder, not an executable file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace selftest
