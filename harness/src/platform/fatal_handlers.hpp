// The process's handling of the faults that end it: an abort, a bad memory access, a stack
// overflow and the like (signals on POSIX systems, unhandled exceptions and the abort signal on
// Windows).
#pragma once

namespace harness {

// From now on, such a fault first calls `notice` on the faulting thread (on the thread's own room
// for it, where the thread was given one: see alternate_signal_stack.hpp), then ends the process as
// it would have without this. `notice` runs where the process may be in any state: it should only
// write.
void install_fatal_handlers(void (*notice)());

// Gives the faults their earlier handling back.
void restore_fatal_handlers();

// Parks the calling thread until the process ends: for a thread that faults while another one is
// already ending the process. Safe where `notice` runs.
[[noreturn]] void wait_for_the_end_of_the_process();

}  // namespace harness
