// A checker's own CMake project adds the suite for its checker target with
// add_scan_enumeration_suite(): the suite is built against that target and its tests are CTest
// tests of the checker's build, and nothing else of this project comes along.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "child_run.hpp"
#include "suite_run.hpp"

namespace selftest {
namespace {

using testing::HasSubstr;

TEST(CheckerProject, AddsTheSuiteForItsOwnCheckerTarget) {
    // A folder of the build tree that stays, so that a later run builds only what changed.
    const std::string build = CHECKER_PROJECT_BUILD_DIR;
    ChildResult configure =
        run_child({.program = CMAKE_COMMAND,
                   .arguments = {"-S", PROJECT_SOURCE_DIR "/selftest/suite/checker_project", "-B",
                                 build, "-G", CMAKE_GENERATOR, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                                 "-DSUITE_SOURCE_DIR=" PROJECT_SOURCE_DIR,
                                 "-DANSWERS_SCRIPT=" PROJECT_SOURCE_DIR
                                 "/selftest/suite/checkers/answers_correctly.sh"}});
    ASSERT_EQ(configure.status, 0) << configure.out << configure.err;
    EXPECT_THAT(
        configure.out,
        HasSubstr(
            "-- ferrule_scan_enumeration: checker $<TARGET_FILE:ferrule>, checked when built\n"));

    ChildResult built =
        run_child({.program = CMAKE_COMMAND,
                   .arguments = {"--build", build, "--target", "ferrule_scan_enumeration"}});
    ASSERT_EQ(built.status, 0) << built.out << built.err;

    ChildResult listed =
        run_child({.program = CTEST_COMMAND, .arguments = {"--test-dir", build, "-N"}});
    EXPECT_EQ(listed.status, 0) << listed.err;
    for (std::string_view test : suite_tests) {
        EXPECT_THAT(listed.out,
                    HasSubstr(": ferrule_scan_enumeration/" + std::string(test) + "\n"));
    }
    EXPECT_THAT(listed.out, HasSubstr("\nTotal Tests: 4\n"));

    ChildResult ran =
        run_child({.program = CTEST_COMMAND, .arguments = {"--test-dir", build, "-R", "git_off"}});
    EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
    EXPECT_THAT(ran.out, HasSubstr("100% tests passed, 0 tests failed out of 1"));
}

}  // namespace
}  // namespace selftest
