// The shared child runner: what a child inherits of this process's signal set-up, and that no
// path leaves a descriptor open or a child unwaited.
#include "process/child_run.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>

#include "support/render.hpp"

namespace {

using process::ChildCommand;
using process::run_command;

// SIGPIPE ignored by the whole process and SIGUSR1 blocked in the calling thread, for the length
// of a test; the previous set-up is restored afterwards.
class HostileSignalSetUp {
  public:
    HostileSignalSetUp() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &previous_action_);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR1);
        ::pthread_sigmask(SIG_BLOCK, &blocked, &previous_mask_);
    }
    HostileSignalSetUp(const HostileSignalSetUp&) = delete;
    HostileSignalSetUp& operator=(const HostileSignalSetUp&) = delete;
    ~HostileSignalSetUp() {
        ::pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
        ::sigaction(SIGPIPE, &previous_action_, nullptr);
    }

  private:
    struct sigaction previous_action_ {};
    sigset_t previous_mask_{};
};

// The bit of `signal` in a signal set as the system lists it in /proc/PID/status.
constexpr std::uint64_t bit(int signal) {
    return std::uint64_t{1} << (signal - 1);
}

// The value of the signal-set line `name` in `status`.
std::uint64_t signal_set(const std::string& status, const std::string& name) {
    const std::size_t at = status.find(name + ":\t");
    return at == std::string::npos ? ~std::uint64_t{0}
                                   : std::stoull(status.substr(at + name.size() + 2), nullptr, 16);
}

TEST(RunChild, ChildStartsWithDefaultDispositionsAndNothingBlocked) {
    HostileSignalSetUp hostile;
    // The kernel's view of the child: the signals it ignores and the signals it blocks.
    auto output = run_command(
        {.program = "/bin/grep", .arguments = {"-E", "^Sig(Ign|Blk)", "/proc/self/status"}});
    ASSERT_TRUE(output.has_value()) << harness::debug_text(output.error());
    const std::string& status = output.value().standard_output;
    EXPECT_EQ(signal_set(status, "SigBlk"), 0u) << status;
    // The two signals the C library reserves for itself below SIGRTMIN (32 and 33) are set to
    // ignored in every child it starts, and no program may use them; every other is at default.
    EXPECT_EQ(signal_set(status, "SigIgn") & ~(bit(32) | bit(33)), 0u) << status;
    EXPECT_EQ(output.value().exit_code, 0);
}

TEST(RunChild, WritingToAReaderThatWentAwayEndsTheChildBySigpipe) {
    HostileSignalSetUp hostile;
    auto output = run_command({.program = "/bin/sh",
                               .arguments = {"-c", "echo lost; echo still running >&2"},
                               .stdout_reader_gone = true});
    ASSERT_TRUE(output.has_value()) << harness::debug_text(output.error());
    EXPECT_EQ(output.value().signal, SIGPIPE);
    EXPECT_EQ(output.value().exit_code, std::nullopt);
    EXPECT_EQ(output.value().standard_error, "");
}

std::size_t open_descriptor_count() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// True when this process has no child left, running or ended, to wait for.
bool no_child_left() {
    int status = 0;
    return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
}

struct ErrorPath {
    const char* name;
    ChildCommand command;
    const char* rendering;  // empty: the run succeeds
};

class RunChildPaths : public testing::TestWithParam<ErrorPath> {};

TEST_P(RunChildPaths, CloseEveryDescriptorAndLeaveNoChild) {
    const std::size_t before = open_descriptor_count();
    auto output = run_command(GetParam().command);
    const std::string rendering = output ? "" : harness::debug_text(output.error());
    EXPECT_EQ(rendering, GetParam().rendering);
    EXPECT_EQ(open_descriptor_count(), before);
    EXPECT_TRUE(no_child_left());
}

constexpr const char* not_found =
    R"(Os { code: 2, kind: NotFound, message: "No such file or directory" })";

INSTANTIATE_TEST_SUITE_P(
    Cases, RunChildPaths,
    testing::Values(
        ErrorPath{
            "success", {.program = "/bin/sh", .arguments = {"-c", "echo out; echo err >&2"}}, ""},
        ErrorPath{"killed", {.program = "/bin/sh", .arguments = {"-c", "kill -9 $$"}}, ""},
        ErrorPath{"missing_program", {.program = "/nonexistent/program"}, not_found},
        ErrorPath{"missing_working_directory",
                  {.program = "/bin/true", .working_directory = "/nonexistent/directory"},
                  not_found},
        ErrorPath{"unopenable_output_file",
                  {.program = "/bin/true", .stdout_file = "/nonexistent/directory/out"},
                  not_found}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
