// A fatal fault of a test's thread handed over to ordinary code: the faulting thread records the
// fault, wakes the watch's own thread and waits there until the process ends; the watch's thread
// hands the fault on, so that the run can finish its reports before the fault ends the process.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/fatal_handlers.hpp"

namespace harness {

struct Crash {
    FatalFault fault;
    // The faulting thread's number (see os_thread_number).
    unsigned long thread = 0;
};

// How long the run has to finish its reports after a crash before the watch ends the process by
// the fault itself: a crash may leave a lock taken that the reports need (the C library's memory
// lock, say), and the process must end all the same.
inline constexpr std::chrono::seconds crash_report_deadline{30};

class CrashWatch {
  public:
    // From now on, the first fault of a thread that hands its faults over (see CrashHandOver) goes
    // to `on_crash`, on a thread of the watch's own, which ends the process by the fault
    // crash_report_deadline later unless the process has ended by then. Without the means to watch
    // (no pipe or event, no thread), faults keep their usual course.
    explicit CrashWatch(std::function<void(const Crash&)> on_crash);
    CrashWatch(const CrashWatch&) = delete;
    CrashWatch& operator=(const CrashWatch&) = delete;
    // Faults keep their usual course again.
    ~CrashWatch();

  private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

// Makes the calling thread hand its faults over to the crash watch for the guard's lifetime.
class CrashHandOver {
  public:
    CrashHandOver();
    ~CrashHandOver();
    CrashHandOver(const CrashHandOver&) = delete;
    CrashHandOver& operator=(const CrashHandOver&) = delete;
};

// Whether a fault of the calling thread would be handed over now.
bool hands_over_crashes();

// Where the fault's handler runs, on the faulting thread: when a watch is active and the thread
// hands its faults over, hands `fault` over and waits for the end of the process; else returns at
// once. Only async-signal-safe calls.
void hand_over_crash(const FatalFault& fault);

}  // namespace harness
