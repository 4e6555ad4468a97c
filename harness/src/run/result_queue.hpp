// The one queue through which test threads hand their results to the main thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/crash_watch.hpp"
#include "run/outcome.hpp"

namespace harness {

// Thrown by the queue's waits once a signal has stopped the run.
struct RunStopped {
    int signal;
};

// Thrown by the queue's waits once a test's thread has crashed.
struct TestCrashed {
    Crash crash;
};

class ResultQueue {
  public:
    void push(FinishedTest result);
    // Stops the run by `signal`: the waits throw RunStopped from now on, results or not.
    void stop(int signal);
    // Ends the run by the crash of a test's thread: the waits throw TestCrashed from now on, ahead
    // of a stop; a later crash is not kept.
    void crash(const Crash& crash);
    // The crash that ended the run, if one did.
    std::optional<Crash> crashed();
    // Waits without limit for the next result.
    FinishedTest pop();
    // Waits for the next result until `deadline`; nothing when the deadline passes first.
    std::optional<FinishedTest> pop_until(std::chrono::steady_clock::time_point deadline);
    // Throws TestCrashed or RunStopped when the run was ended so, else returns at once.
    void throw_if_stopped();

  private:
    // Whether the run was ended by a crash or a stop.
    bool ended() const { return crash_ || stop_signal_; }
    // Throws TestCrashed or RunStopped when the run was ended so; called with the lock held.
    void throw_if_ended() const;
    // The front result, or TestCrashed or RunStopped when the run was ended so.
    FinishedTest take_front();

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<FinishedTest> results_;
    std::optional<int> stop_signal_;
    std::optional<Crash> crash_;
};

}  // namespace harness
