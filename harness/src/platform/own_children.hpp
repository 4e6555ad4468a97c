// The child processes of this process, whichever thread or library started them.
#pragma once

namespace harness {

// Sends `signal` to every child process of this process that is still unwaited for. Each child is
// held by a process descriptor and confirmed to be this process's own before it is signalled, so
// that a process id freed and reused in between is never hit. A child started while this runs may
// be missed. Windows has no signals: there each child is ended as the console's Ctrl-C ends a
// process, after the same checks.
void signal_own_children(int signal);

}  // namespace harness
