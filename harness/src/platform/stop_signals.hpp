// SIGINT and SIGTERM while tests run (on Windows the console's control events in their place:
// Ctrl-C as SIGINT, Ctrl-Break and the closing of the console as SIGTERM): a callback hears of
// the first that arrives, so that the run can end the report and the tests' children before the
// stop ends the process.
#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace harness {

class StopSignals {
  public:
    // Catches both from now on and hands the first that arrives, as its signal number, to
    // `on_stop`, on a thread of its own. One that arrives while the handling is being put in
    // place waits for it and is then caught too. A second one of the same kind ends the process
    // at once, as it would have without this.
    explicit StopSignals(std::function<void(int)> on_stop);
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    // Gives both back their earlier handling, unless release did.
    ~StopSignals();

    // The first one caught so far, if any; known as soon as it has arrived, before `on_stop`
    // hears of it.
    std::optional<int> caught() const;
    // Gives both back their earlier handling and returns the first one caught until then, if any.
    [[nodiscard]] std::optional<int> release();

  private:
    // How the platform hears of them; none when they keep their usual handling.
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

// Ends the process by `signal` as if it had never been caught.
[[noreturn]] void end_by_signal(int signal);

}  // namespace harness
