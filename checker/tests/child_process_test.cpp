#include "child_process.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <system_error>

#include "file_content.hpp"
#include "scratch_tree.hpp"

namespace ferrule {
namespace {

TEST(RunProcess, CollectsBothStreamsAndTheExitCode) {
    const testing::ScratchTree tree;
    const ProcessResult result =
        run_process("sh", {"-c", "printf 'to out'; printf 'to err' >&2; exit 3"}, tree.path());
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_FALSE(result.term_signal);
    EXPECT_EQ(result.out, "to out");
    EXPECT_EQ(result.err, "to err");
}

TEST(RunProcess, DrainsBothStreamsTogether) {
    // The child fills the error pipe before writing anything to standard output: a reader that
    // waited for standard output first would never see it finish.
    const testing::ScratchTree tree;
    const ProcessResult result = run_process(
        "sh", {"-c", "head -c 1000000 /dev/zero >&2; head -c 700000 /dev/zero; echo done >&2"},
        tree.path());
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out.size(), 700000u);
    EXPECT_EQ(result.err.size(), 1000005u);
}

TEST(RunProcess, RunsInTheGivenDirectoryWithEmptyInput) {
    const testing::ScratchTree tree;
    EXPECT_EQ(run_process("pwd", {}, tree.path()).out, tree.path().string() + "\n");
    const ProcessResult cat = run_process("cat", {}, tree.path());
    EXPECT_EQ(cat.exit_code, 0);
    EXPECT_EQ(cat.out, "");
}

TEST(RunProcess, ReportsTheSignalThatEndedTheChild) {
    const testing::ScratchTree tree;
    const ProcessResult result = run_process("sh", {"-c", "kill -TERM $$"}, tree.path());
    EXPECT_FALSE(result.exit_code);
    EXPECT_EQ(result.term_signal, SIGTERM);
}

TEST(RunProcess, ThrowsForAMissingProgram) {
    const testing::ScratchTree tree;
    try {
        run_process((tree.path() / "no-such-program").string(), {}, tree.path());
        FAIL() << "started a missing program";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

TEST(ReadFile, ReturnsContentOrTheError) {
    const testing::ScratchTree tree;
    tree.write("a.txt", std::string("x\0y", 3));
    const FileContent file = read_file(tree.path() / "a.txt");
    EXPECT_FALSE(file.error);
    EXPECT_EQ(file.content, std::string("x\0y", 3));
    EXPECT_EQ(read_file(tree.path() / "missing").error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(read_file(tree.path()).error, std::errc::is_a_directory);
}

}  // namespace
}  // namespace ferrule
