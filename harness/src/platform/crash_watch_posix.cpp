#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/crash_watch_wake.hpp"

namespace harness {

namespace {

// The pipe's writing end while a watch is active; -1 otherwise.
std::atomic<int> crash_pipe{-1};

}  // namespace

// A watcher thread waits for one byte from the pipe: from the faulting thread, or from the
// watch's end.
struct CrashWatch::Watch {
    std::function<void(const Crash&)> on_crash;
    int pipe[2] = {-1, -1};
    std::thread watcher;

    void watch() {
        char byte = 0;
        ssize_t count = 0;
        while ((count = ::read(pipe[0], &byte, 1)) < 0 && errno == EINTR) {
        }
        if (count == 1) {
            deliver_handed_over_crash(on_crash);
        }
    }
};

CrashWatch::CrashWatch(std::function<void(const Crash&)> on_crash) {
    auto watch = std::make_unique<Watch>();
    watch->on_crash = std::move(on_crash);
    if (::pipe2(watch->pipe, O_CLOEXEC) != 0) {
        return;
    }
    forget_handed_over_crash();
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
    // is heard of when the watcher reads this byte.
    crash_pipe = -1;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(watch_->pipe[1], &byte, 1);
    watch_->watcher.join();
    ::close(watch_->pipe[0]);
    ::close(watch_->pipe[1]);
}

bool crash_watch_active() {
    return crash_pipe.load() >= 0;
}

bool wake_crash_watch() {
    const int pipe_end = crash_pipe.load();
    const char byte = 1;
    return pipe_end >= 0 && ::write(pipe_end, &byte, 1) == 1;
}

}  // namespace harness
