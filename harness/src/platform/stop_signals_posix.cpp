#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <thread>

#include "platform/stop_signals.hpp"

namespace harness {

namespace {

constexpr int stop_signals[] = {SIGINT, SIGTERM};
struct sigaction previous_actions[std::size(stop_signals)];
bool caught[std::size(stop_signals)];

// The pipe's writing end while a run catches the signals; -1 otherwise.
std::atomic<int> stop_pipe{-1};

// The byte that tells the watcher to end; a signal is sent as its own number.
constexpr char watcher_end = 0;

// Only write(2) is used here, and errno is left as it was.
void note_stop(int signal_number) {
    const int saved_errno = errno;
    const int pipe_end = stop_pipe.load();
    if (pipe_end >= 0) {
        const char byte = static_cast<char>(signal_number);
        [[maybe_unused]] const ssize_t written = ::write(pipe_end, &byte, 1);
    }
    errno = saved_errno;
}

}  // namespace

// A watcher thread reads the signals' numbers from a pipe that the handler writes them to.
struct StopSignals::Watch {
    std::function<void(int)> on_stop;
    int pipe[2] = {-1, -1};
    std::thread watcher;

    void watch() {
        char byte = watcher_end;
        ssize_t count = 0;
        while ((count = ::read(pipe[0], &byte, 1)) < 0 && errno == EINTR) {
        }
        if (count == 1 && byte != watcher_end) {
            on_stop(byte);
        }
    }
};

StopSignals::StopSignals(std::function<void(int)> on_stop) {
    auto watch = std::make_unique<Watch>();
    watch->on_stop = std::move(on_stop);
    // Without a pipe or a watcher the signals keep their usual handling.
    if (::pipe2(watch->pipe, O_CLOEXEC) != 0) {
        return;
    }
    try {
        watch->watcher = std::thread([state = watch.get()] { state->watch(); });
    } catch (...) {
        ::close(watch->pipe[0]);
        ::close(watch->pipe[1]);
        return;
    }
    stop_pipe = watch->pipe[1];
    watch_ = std::move(watch);
    struct sigaction action {};
    action.sa_handler = note_stop;
    // A second signal of the same kind ends the process at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(stop_signals); ++i) {
        // A signal this process was started ignoring (a run in the background) stays ignored.
        ::sigaction(stop_signals[i], nullptr, &previous_actions[i]);
        caught[i] = previous_actions[i].sa_handler != SIG_IGN &&
                    ::sigaction(stop_signals[i], &action, nullptr) == 0;
    }
}

StopSignals::~StopSignals() {
    if (!watch_) {
        return;
    }
    for (std::size_t i = 0; i < std::size(stop_signals); ++i) {
        if (caught[i]) {
            ::sigaction(stop_signals[i], &previous_actions[i], nullptr);
        }
    }
    stop_pipe = -1;
    const char byte = watcher_end;
    [[maybe_unused]] const ssize_t written = ::write(watch_->pipe[1], &byte, 1);
    watch_->watcher.join();
    ::close(watch_->pipe[0]);
    ::close(watch_->pipe[1]);
}

void end_by_signal(int signal_number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal_number);
    // Not reached for the two stop signals, whose default is to end the process.
    ::_exit(128 + signal_number);
}

}  // namespace harness
