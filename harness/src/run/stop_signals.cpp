#include "run/stop_signals.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>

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

StopSignals::StopSignals(ResultQueue& results) {
    // Without a pipe or a watcher the signals keep their usual handling.
    if (::pipe2(pipe_, O_CLOEXEC) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    try {
        watcher_ = std::thread([this, &results] { watch(results); });
    } catch (...) {
        ::close(pipe_[0]);
        ::close(pipe_[1]);
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    stop_pipe = pipe_[1];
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
    if (pipe_[1] < 0) {
        return;
    }
    for (std::size_t i = 0; i < std::size(stop_signals); ++i) {
        if (caught[i]) {
            ::sigaction(stop_signals[i], &previous_actions[i], nullptr);
        }
    }
    stop_pipe = -1;
    const char byte = watcher_end;
    [[maybe_unused]] const ssize_t written = ::write(pipe_[1], &byte, 1);
    watcher_.join();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void StopSignals::watch(ResultQueue& results) {
    char byte = watcher_end;
    ssize_t count = 0;
    while ((count = ::read(pipe_[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    if (count == 1 && byte != watcher_end) {
        results.stop(byte);
    }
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
