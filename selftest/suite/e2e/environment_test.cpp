// The suite on a machine where git is missing or fails, or where the temporary directory cannot
// be used: every test ends in the fixture operation that meets the problem.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "suite_run.hpp"
#include "temporary_folder.hpp"

namespace selftest {
namespace {

using testing::ElementsAre;

// Status 101 is what the suite exits with when tests fail. `failure_message` returns an optional,
// and an absent one compares unequal to `message`, so a test without a readable failure report is
// caught here as well.
void expect_all_fail_with(const SuiteRun& run, const std::string& message) {
    EXPECT_EQ(run.result.status, 101);
    for (std::string_view test : suite_tests) {
        SCOPED_TRACE(test);
        EXPECT_EQ(run.outcome(test), "FAILED");
        EXPECT_EQ(run.failure_message(test), message) << run.result.out;
    }
}

std::set<std::string> tree_entries(const std::filesystem::path& root) {
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        entries.insert(std::filesystem::relative(entry.path(), root).string());
    }
    return entries;
}

TEST(Environment, GitMissingFromThePathLeavesOnlyTheFixtureFiles) {
    TemporaryFolder temp;
    const std::filesystem::path empty_bin = temp.path() / "bin";
    const std::filesystem::path scratch = temp.path() / "tmp";
    std::filesystem::create_directories(empty_bin);
    std::filesystem::create_directories(scratch);
    // PATH names one empty folder, so the fixture gets as far as writing its files and stops at
    // its first git command.
    SuiteRun run = run_suite(bundled_suite(), scratch, {}, {{"PATH", empty_bin.string()}});
    expect_all_fail_with(run, R"(run git: Error { kind: NotFound, message: "program not found" })");

    // The scratch directories have names that vary from run to run, so the trees are compared by
    // content only. The multiset keeps equal trees apart and sorts them: ".gitignore" sorts before
    // "ferrule.toml", which puts the three standard trees ahead of the overlapping one whatever
    // order the tests ran in.
    std::multiset<std::set<std::string>> trees;
    for (const std::string& directory : scratch_directories(scratch)) {
        trees.insert(tree_entries(scratch / directory));
    }
    // No ".git" entry is expected, because git never started.
    const std::set<std::string> standard = {".gitignore",    "CMakeLists.txt",   "build",
                                            "build/junk.md", "build/vendored.c", "ferrule.toml"};
    const std::set<std::string> overlapping = {"ferrule.toml", "src", "src/lib.rs"};
    EXPECT_THAT(trees, ElementsAre(standard, standard, standard, overlapping));
}

struct FailingGit {
    const char* name;
    const char* script;
    const char* message;
};

class FailingGitRuns : public testing::TestWithParam<FailingGit> {};

TEST_P(FailingGitRuns, ShowTheArgumentsAndGitsWholeStandardError) {
    TemporaryFolder temp;
    const std::filesystem::path bin = temp.path() / "bin";
    const std::filesystem::path scratch = temp.path() / "tmp";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(scratch);
    // The stream is a temporary that closes at the end of the statement. The script must be closed
    // before it is run, since Linux refuses to execute a file that is still open for writing.
    std::ofstream(bin / "git") << GetParam().script;
    std::filesystem::permissions(bin / "git", std::filesystem::perms::owner_all);
    // With `bin` as the whole of PATH, the script is the only git to be found.
    SuiteRun run = run_suite(bundled_suite(), scratch, {}, {{"PATH", bin.string()}});
    expect_all_fail_with(run, GetParam().message);
}

// In "add_fails" the call with `init` exits 0, so the failure comes from the later `add`. Its
// standard output stays out of the message, and the byte \377, which is not valid UTF-8, appears
// as U+FFFD. "init_fails_silently" writes nothing, so its message ends right after "failed: ".
INSTANTIATE_TEST_SUITE_P(
    Scripts, FailingGitRuns,
    testing::Values(FailingGit{"init_fails_silently", "#!/bin/sh\nexit 1\n",
                               "git [\"init\", \"--quiet\"] failed: "},
                    FailingGit{"add_fails",
                               "#!/bin/sh\n[ \"$1\" = init ] && exit 0\necho not shown\n"
                               "printf 'fatal: cannot add \\377\\n' >&2\nexit 128\n",
                               "git [\"add\", \"-A\"] failed: fatal: cannot add \uFFFD\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Environment, TemporaryDirectoryThatIsAFile) {
    TemporaryFolder temp;
    const std::filesystem::path file = temp.path() / "file";
    std::ofstream(file) << "not a directory\n";
    // The regular file is passed as TMPDIR, so creating a directory below it fails with error 20.
    SuiteRun run = run_suite(bundled_suite(), file);
    expect_all_fail_with(run,
                         "the success value was demanded of an operation that failed: Os { code: "
                         "20, kind: NotADirectory, message: \"Not a directory\" }");
}

}  // namespace
}  // namespace selftest
