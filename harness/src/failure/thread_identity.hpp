// The name and operating-system number of the current thread, as failure reports show them.
#pragma once

#include <string_view>

namespace harness {

// The current thread's name: a test's name on a test thread, "main" on the process's main thread
// (also while it runs a test itself), "<unnamed>" on any other thread.
std::string_view current_thread_name();

// Names the current thread for the rest of its life; the text must outlive the thread.
void set_current_thread_name(std::string_view name);

// The operating system's number of the current thread; a process-wide counter (1, 2, 3 ...) in
// the unlikely case that the system reports 0.
unsigned long current_thread_number();

}  // namespace harness
