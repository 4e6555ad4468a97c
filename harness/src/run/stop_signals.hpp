// SIGINT and SIGTERM while tests run: the main thread hears of them through the result queue, so
// that it can end the report and the tests' children before the signal ends the process.
#pragma once

#include <optional>
#include <thread>

#include "run/result_queue.hpp"

namespace harness {

class StopSignals {
  public:
    // Catches both signals from now on and hands the first that arrives to `results` as a stop.
    // A signal that arrives while the handling is being put in place waits for it and is then
    // caught too. A second one ends the process at once, as it would have without this.
    explicit StopSignals(ResultQueue& results);
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    // Gives both signals back their earlier handling, unless release did.
    ~StopSignals();

    // The first signal caught so far, if any; known as soon as its handler has run, before the
    // queue hears of it.
    std::optional<int> caught() const;
    // Gives both signals back their earlier handling and returns the first signal caught until
    // then, if any.
    [[nodiscard]] std::optional<int> release();

  private:
    void install(ResultQueue& results);
    void watch(ResultQueue& results);

    int pipe_[2] = {-1, -1};
    std::thread watcher_;
};

// Ends the process by `signal` as if it had never been caught.
[[noreturn]] void end_by_signal(int signal);

}  // namespace harness
