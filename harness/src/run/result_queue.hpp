// The one queue through which test threads hand their results to the main thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "run/outcome.hpp"

namespace harness {

// Thrown by the queue's waits once a signal has stopped the run.
struct RunStopped {
    int signal;
};

class ResultQueue {
  public:
    void push(FinishedTest result);
    // Stops the run by `signal`: the waits throw RunStopped from now on, results or not.
    void stop(int signal);
    // Waits without limit for the next result.
    FinishedTest pop();
    // Waits for the next result until `deadline`; nothing when the deadline passes first.
    std::optional<FinishedTest> pop_until(std::chrono::steady_clock::time_point deadline);
    // Throws RunStopped when the run was stopped, else returns at once.
    void throw_if_stopped();

  private:
    // The front result, or RunStopped when the run was stopped.
    FinishedTest take_front();

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<FinishedTest> results_;
    std::optional<int> stop_signal_;
};

}  // namespace harness
