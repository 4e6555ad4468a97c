// The process's handling of the faults that end it: an abort, a bad memory access, a stack
// overflow and the like (signals on POSIX systems, unhandled exceptions and the abort signal on
// Windows).
#pragma once

#include <cstdint>
#include <string>

namespace harness {

// A fault that ends the process: its signal (SIGSEGV, SIGABRT, ...), and on Windows the code of
// the exception behind it (0 for an abort, and on POSIX systems).
struct FatalFault {
    int signal = 0;
    std::uint32_t code = 0;
    // The instruction where the thread stopped, where the system tells it; null elsewhere.
    const void* address = nullptr;
};

// The fault's name in reports: the signal's name ("SIGSEGV"); a Windows exception that stands for
// no signal is named by its code ("exception 0xC0000409").
std::string fault_name(const FatalFault& fault);

// The frames that the handling adds above `notice` on the faulting thread's stack: the handler
// and the system's return from it (POSIX systems).
inline constexpr int fault_handler_frames = 2;

// From now on, such a fault first calls `notice` on the faulting thread (on the thread's own room
// for it, where the thread was given one: see alternate_signal_stack.hpp), then ends the process as
// it would have without this. `notice` runs where the process may be in any state: it should only
// write.
void install_fatal_handlers(void (*notice)(const FatalFault& fault));

// Gives the faults their earlier handling back.
void restore_fatal_handlers();

// Parks the calling thread until the process ends: for a thread that faults while another one is
// already ending the process. Safe where `notice` runs.
[[noreturn]] void wait_for_the_end_of_the_process();

// Ends the process as `fault` would have ended it without the handling: by the signal's default
// action on POSIX systems, with the exception's code (or an abort's status 3) on Windows.
[[noreturn]] void end_by_fault(const FatalFault& fault);

}  // namespace harness
