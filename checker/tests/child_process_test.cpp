#include "child_process.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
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

// Ignores SIGPIPE and blocks SIGUSR1 in this thread until destroyed, as a caller might.
class SignalSetUp {
  public:
    SignalSetUp() : old_pipe_(std::signal(SIGPIPE, SIG_IGN)) {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR1);
        pthread_sigmask(SIG_BLOCK, &blocked, &old_mask_);
    }
    SignalSetUp(const SignalSetUp&) = delete;
    SignalSetUp& operator=(const SignalSetUp&) = delete;
    ~SignalSetUp() {
        pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
        std::signal(SIGPIPE, old_pipe_);
    }

  private:
    void (*old_pipe_)(int);
    sigset_t old_mask_{};
};

// The value of the line "<key>:" in a /proc status text.
std::string status_field(const std::string& status, const std::string& key) {
    std::istringstream lines(status);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(key + ":")) {
            return line.substr(line.find_first_not_of(" \t", key.size() + 1));
        }
    }
    return "no " + key + " line";
}

TEST(RunProcess, StartsChildrenWithDefaultSignalsAndNoneBlocked) {
    const testing::ScratchTree tree;
    const SignalSetUp set_up;
    const ProcessResult result = run_process("cat", {"/proc/self/status"}, tree.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // Bit n - 1 stands for signal n. The C library keeps the two signals below SIGRTMIN for
    // itself and has every child it starts ignore them; no program can use them.
    const unsigned long long library_own = 3ULL << (SIGRTMIN - 3);
    EXPECT_EQ(std::stoull(status_field(result.out, "SigIgn"), nullptr, 16) & ~library_own, 0u)
        << result.out;
    EXPECT_EQ(status_field(result.out, "SigBlk"), "0000000000000000");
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
    const FileContent file = read_file(tree.path() / "a.txt", 3);
    EXPECT_FALSE(file.error);
    EXPECT_FALSE(file.truncated);
    EXPECT_EQ(file.content, std::string("x\0y", 3));
    EXPECT_EQ(read_file(tree.path() / "missing", 3).error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(read_file(tree.path(), 3).error, std::errc::is_a_directory);
}

TEST(ReadFile, StopsAfterTheLimit) {
    const testing::ScratchTree tree;
    tree.write("a.txt", std::string(200000, 'x'));
    const FileContent file = read_file(tree.path() / "a.txt", 70000);
    EXPECT_FALSE(file.error);
    EXPECT_TRUE(file.truncated);
    EXPECT_EQ(file.content, std::string(70000, 'x'));
}

}  // namespace
}  // namespace ferrule
