// The child processes of this process, whichever thread or library started them.
#pragma once

#include <chrono>

namespace harness {

// Sends `signal` to every child process of this process that is still unwaited for. Each child is
// held by a process descriptor and confirmed to be this process's own before it is signalled, so
// that a process id freed and reused in between is never hit. A child started while this runs may
// be missed. Windows has no signals: there each child is ended as the console's Ctrl-C ends a
// process, after the same checks.
void signal_own_children(int signal);

// How long the children of a test that ran past its time limit have to end after the stop signal
// before they are killed.
inline constexpr std::chrono::milliseconds children_grace_period{300};

// Ends the children that the thread numbered `thread` (see os_thread_number) started and that are
// still unwaited for, with the same checks as signal_own_children: the stop signal (SIGTERM)
// first, then the kill signal for those still running after `grace`. Windows cannot tell which
// thread started a child: there every child of this process is ended at once, as
// signal_own_children ends it.
void end_children_of_thread(unsigned long thread, std::chrono::milliseconds grace);

}  // namespace harness
