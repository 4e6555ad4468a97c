#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/crash_watch.hpp"
#include "platform/thread_number.hpp"

namespace harness {

namespace {

thread_local bool hands_over = false;

// The pipe's writing end while a watch is active; -1 otherwise.
std::atomic<int> crash_pipe{-1};
// The fault handed over, written before the pipe is.
std::atomic<int> crashed_signal{0};
std::atomic<unsigned long> crashed_thread{0};

constexpr char watch_end = 0;
constexpr char crashed = 1;

}  // namespace

// A watcher thread waits for one byte from the pipe that the faulting thread writes to.
struct CrashWatch::Watch {
    std::function<void(const Crash&)> on_crash;
    int pipe[2] = {-1, -1};
    std::thread watcher;

    void watch() {
        char byte = watch_end;
        ssize_t count = 0;
        while ((count = ::read(pipe[0], &byte, 1)) < 0 && errno == EINTR) {
        }
        if (count == 1 && byte == crashed) {
            const Crash crash{FatalFault{crashed_signal.load(), 0}, crashed_thread.load()};
            on_crash(crash);
            std::this_thread::sleep_for(crash_report_deadline);
            end_by_fault(crash.fault);
        }
    }
};

CrashWatch::CrashWatch(std::function<void(const Crash&)> on_crash) {
    auto watch = std::make_unique<Watch>();
    watch->on_crash = std::move(on_crash);
    if (::pipe2(watch->pipe, O_CLOEXEC) != 0) {
        return;
    }
    try {
        watch->watcher = std::thread([watch = watch.get()] { watch->watch(); });
    } catch (...) {
        ::close(watch->pipe[0]);
        ::close(watch->pipe[1]);
        return;
    }
    crash_pipe = watch->pipe[1];
    watch_ = std::move(watch);
}

CrashWatch::~CrashWatch() {
    if (!watch_) {
        return;
    }
    // A fault from now on takes its usual course; one handed over already has been heard of, or
    // is heard of before the watcher reads the end.
    crash_pipe = -1;
    const char byte = watch_end;
    [[maybe_unused]] const ssize_t written = ::write(watch_->pipe[1], &byte, 1);
    watch_->watcher.join();
    ::close(watch_->pipe[0]);
    ::close(watch_->pipe[1]);
}

CrashHandOver::CrashHandOver() {
    hands_over = true;
}

CrashHandOver::~CrashHandOver() {
    hands_over = false;
}

bool hands_over_crashes() {
    return hands_over && crash_pipe.load() >= 0;
}

void hand_over_crash(const FatalFault& fault) {
    const int pipe_end = crash_pipe.load();
    if (!hands_over || pipe_end < 0) {
        return;
    }
    crashed_signal = fault.signal;
    crashed_thread = os_thread_number();
    const char byte = crashed;
    if (::write(pipe_end, &byte, 1) != 1) {
        return;
    }
    wait_for_the_end_of_the_process();
}

}  // namespace harness
