/*
 * Carries a fault from the faulting thread to the watch's thread through lock-free globals, since
 * a signal handler may not take locks. The faulting thread stores the fault, wakes the watch and
 * parks; the watch's thread rebuilds the fault and passes it on.
 */
#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/crash_watch_wake.hpp"
#include "platform/thread_number.hpp"

namespace harness {

namespace {

// Per thread, so a guard affects only the thread that made it.
thread_local bool hands_over = false;

// The crash handed over, written before the watch is woken.
std::atomic<bool> crash_handed_over{false};
std::atomic<int> crashed_signal{0};
std::atomic<std::uint32_t> crashed_code{0};
std::atomic<unsigned long> crashed_thread{0};

}  // namespace

CrashHandOver::CrashHandOver() {
    hands_over = true;
}

CrashHandOver::~CrashHandOver() {
    hands_over = false;
}

bool hands_over_crashes() {
    return hands_over && crash_watch_active();
}

void hand_over_crash(const FatalFault& fault) {
    if (!hands_over_crashes()) {
        return;
    }
    crashed_signal = fault.signal;
    crashed_code = fault.code;
    crashed_thread = os_thread_number();
    // Stored last: a watcher that reads true here also sees the three values above.
    crash_handed_over = true;
    // With no watch woken, parking would hang the process, so the fault goes back to its handler.
    if (!wake_crash_watch()) {
        return;
    }
    wait_for_the_end_of_the_process();
}

void forget_handed_over_crash() {
    crash_handed_over = false;
}

void deliver_handed_over_crash(const std::function<void(const Crash&)>& on_crash) {
    if (!crash_handed_over.load()) {
        return;
    }
    const Crash crash{FatalFault{crashed_signal.load(), crashed_code.load()},
                      crashed_thread.load()};
    on_crash(crash);
    // Reached only if `on_crash` returns; the process may well end during this sleep.
    std::this_thread::sleep_for(crash_report_deadline);
    end_by_fault(crash.fault);
}

}  // namespace harness
