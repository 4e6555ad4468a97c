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
bool handled[std::size(stop_signals)];

// The pipe's writing end while a run catches the signals; -1 otherwise.
std::atomic<int> stop_pipe{-1};
// The first signal caught while a run catches them; 0 before one.
std::atomic<int> first_stop{0};

// The byte that tells the watcher to end; a signal is sent as its own number.
constexpr char watcher_end = 0;

// Only a lock-free atomic and write(2) are used here, and errno is left as it was.
void note_stop(int signal_number) {
    const int saved_errno = errno;
    int none = 0;
    first_stop.compare_exchange_strong(none, signal_number);
    const int pipe_end = stop_pipe.load();
    if (pipe_end >= 0) {
        const char byte = static_cast<char>(signal_number);
        [[maybe_unused]] const ssize_t written = ::write(pipe_end, &byte, 1);
    }
    errno = saved_errno;
}

sigset_t stop_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : stop_signals) {
        sigaddset(&set, signal_number);
    }
    return set;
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

    // Puts the pipe, the watcher and the handlers in place; false when there is no pipe or no
    // watcher, and the signals keep their usual handling.
    bool install() {
        if (::pipe2(pipe, O_CLOEXEC) != 0) {
            return false;
        }
        try {
            watcher = std::thread([this] { watch(); });
        } catch (...) {
            ::close(pipe[0]);
            ::close(pipe[1]);
            return false;
        }
        stop_pipe = pipe[1];
        struct sigaction action {};
        action.sa_handler = note_stop;
        // A second signal of the same kind ends the process at once.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(stop_signals); ++i) {
            // A signal this process was started ignoring (a run in the background) stays ignored.
            ::sigaction(stop_signals[i], nullptr, &previous_actions[i]);
            handled[i] = previous_actions[i].sa_handler != SIG_IGN &&
                         ::sigaction(stop_signals[i], &action, nullptr) == 0;
        }
        return true;
    }
};

StopSignals::StopSignals(std::function<void(int)> on_stop) {
    first_stop = 0;
    auto watch = std::make_unique<Watch>();
    watch->on_stop = std::move(on_stop);
    // Both signals wait while the handling is put in place, so that one arriving meanwhile is
    // caught once it is instead of ending the process by its default action. The watcher, started
    // meanwhile, keeps them blocked for good: they never interrupt its reading.
    const sigset_t signals = stop_signal_set();
    sigset_t previous_mask;
    ::pthread_sigmask(SIG_BLOCK, &signals, &previous_mask);
    if (watch->install()) {
        watch_ = std::move(watch);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
}

StopSignals::~StopSignals() {
    static_cast<void>(release());
}

std::optional<int> StopSignals::caught() const {
    const int signal_number = first_stop.load();
    return signal_number != 0 ? std::optional(signal_number) : std::nullopt;
}

std::optional<int> StopSignals::release() {
    if (!watch_) {
        return caught();
    }
    for (std::size_t i = 0; i < std::size(stop_signals); ++i) {
        if (handled[i]) {
            ::sigaction(stop_signals[i], &previous_actions[i], nullptr);
        }
    }
    stop_pipe = -1;
    const char byte = watcher_end;
    [[maybe_unused]] const ssize_t written = ::write(watch_->pipe[1], &byte, 1);
    watch_->watcher.join();
    ::close(watch_->pipe[0]);
    ::close(watch_->pipe[1]);
    watch_.reset();
    return caught();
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
