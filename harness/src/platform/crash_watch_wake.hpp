// Between the crash watch's shared half (crash_watch.cpp: the hand-over on the faulting thread,
// the delivery on the watch's thread) and its platform half (crash_watch_*.cpp: the watch's thread
// and how it is woken).
#pragma once

#include <functional>

#include "platform/crash_watch.hpp"

namespace harness {

// Platform half: whether a watch is active; and waking its thread, false when there is none or it
// cannot be woken. Both async-signal-safe.
bool crash_watch_active();
bool wake_crash_watch();

// Shared half: forgets a crash handed over earlier, for a watch that starts.
void forget_handed_over_crash();
// On the watch's thread once woken: when a crash was handed over, gives it to `on_crash` and ends
// the process by its fault crash_report_deadline later; else returns at once.
void deliver_handed_over_crash(const std::function<void(const Crash&)>& on_crash);

}  // namespace harness
