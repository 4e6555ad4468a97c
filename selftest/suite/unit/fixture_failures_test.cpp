// The failures of the fixture and probe operations: each ends the test through a check primitive
// with its exact message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "failure/failure.hpp"
#include "fixture.hpp"
#include "temporary_folder.hpp"

namespace {

using scan_enumeration::run_git;
using scan_enumeration::scratch_dir;
using scan_enumeration::write_file;
using selftest::ScopedVariable;
using selftest::TemporaryFolder;
using testing::EndsWith;
using testing::StartsWith;

constexpr std::string_view must_succeed_prefix =
    "the success value was demanded of an operation that failed: ";

// The message of the failure that `operation` ends with; fails the test if it does not fail.
template <class Operation>
std::string failure_message(Operation operation) {
    // Only the harness's own failure type is caught; another exception passes through and fails
    // the test as unexpected. If nothing is thrown, the failure is recorded and an empty message
    // returned, so the caller's comparison still runs.
    try {
        operation();
    } catch (const harness::TestFailure& failure) {
        return failure.message;
    }
    ADD_FAILURE() << "the operation did not fail";
    return {};
}

class FixtureFailures : public testing::Test {
  protected:
    // The folder is declared before the variable because members are initialized in that order and
    // TMPDIR takes its value from `temp`.
    TemporaryFolder temp;
    ScopedVariable tmpdir{"TMPDIR", temp.path().string()};
};

TEST_F(FixtureFailures, ScratchDirUnderATemporaryDirectoryThatIsAFile) {
    std::ofstream(temp.path() / "file") << "x";
    // Replaces the fixture's TMPDIR with the path of a regular file, below which no directory can
    // be created.
    ScopedVariable tmpdir_file("TMPDIR", (temp.path() / "file").string());
    EXPECT_EQ(failure_message([] { scratch_dir(); }),
              std::string(must_succeed_prefix) +
                  R"(Os { code: 20, kind: NotADirectory, message: "Not a directory" })");
}

TEST_F(FixtureFailures, WriteFileWhoseParentIsAFile) {
    const auto root = scratch_dir();
    // "build" now exists as a regular file, so the next write cannot use it as the parent of
    // "vendored.c".
    write_file(root, "build", "a file where a directory belongs\n");
    EXPECT_EQ(failure_message([&] { write_file(root, "build/vendored.c", "x"); }),
              std::string(must_succeed_prefix) +
                  R"(Os { code: 20, kind: NotADirectory, message: "Not a directory" })");
}

TEST_F(FixtureFailures, WriteFileOverADirectory) {
    const auto root = scratch_dir();
    // This write creates "build" as the parent directory, and writing a file of that name then
    // fails with error 21.
    write_file(root, "build/vendored.c", "x");
    EXPECT_EQ(failure_message([&] { write_file(root, "build", "x"); }),
              std::string(must_succeed_prefix) +
                  R"(Os { code: 21, kind: IsADirectory, message: "Is a directory" })");
}

TEST_F(FixtureFailures, GitExitingWithAnErrorShowsItsArgumentsAndItsWholeStandardError) {
    const auto root = scratch_dir();
    const std::string message = failure_message([&] { run_git(root, {"frobnicate", "-A"}); });
    // Only the start and the end are compared, since git may add suggestions in between. The final
    // line feed shows that git's text is not trimmed.
    EXPECT_THAT(message, StartsWith("git [\"frobnicate\", \"-A\"] failed: git: 'frobnicate' is "
                                    "not a git command."));
    EXPECT_THAT(message, EndsWith("\n"));
}

TEST_F(FixtureFailures, GitMissingFromThePath) {
    const auto root = scratch_dir();
    // PATH changes to a folder that holds nothing but the scratch directory made just before, so
    // the search for git comes up empty.
    ScopedVariable path("PATH", temp.path().string());
    EXPECT_EQ(failure_message([&] {
                  run_git(root, {"init", "--quiet"});
              }),
              R"(run git: Error { kind: NotFound, message: "program not found" })");
}

}  // namespace
