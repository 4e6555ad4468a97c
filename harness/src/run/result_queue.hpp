// The one queue through which test threads hand their results to the main thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "run/outcome.hpp"

namespace harness {

class ResultQueue {
  public:
    void push(FinishedTest result);
    // Waits without limit for the next result.
    FinishedTest pop();
    // Waits for the next result until `deadline`; nothing when the deadline passes first.
    std::optional<FinishedTest> pop_until(std::chrono::steady_clock::time_point deadline);

  private:
    FinishedTest take_front();

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<FinishedTest> results_;
};

}  // namespace harness
