// The operating system's identity of the calling thread.
#pragma once

namespace harness {

// The system's number of the calling thread (GetCurrentThreadId on Windows); 0 when the system
// gives none.
unsigned long os_thread_number();

// True on the process's main thread, the one that started the program.
bool on_main_thread();

}  // namespace harness
