// Loaded into a suite with LD_PRELOAD: the process's first pipe2 call raises SIGTERM before it
// makes the pipe. A run makes its first pipe while it installs its stop handling, so the signal
// arrives at that moment, every time.
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

extern "C" int pipe2(int fds[2], int flags) noexcept {
    static std::atomic<bool> first{true};
    if (first.exchange(false)) {
        ::raise(SIGTERM);
    }
    return static_cast<int>(::syscall(SYS_pipe2, fds, flags));
}
