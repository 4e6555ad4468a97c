// Threads of the operating system with a stack of a given size.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "support/expected.hpp"
#include "support/io_error.hpp"

#if defined(_WIN32)
namespace harness {
// The thread's handle.
using NativeThread = void*;
}  // namespace harness
#else
#include <pthread.h>
namespace harness {
using NativeThread = pthread_t;
}  // namespace harness
#endif

namespace harness {

// A started thread, to be joined or detached exactly once.
class OsThread {
  public:
    using Entry = void (*)(void* argument);

    // Starts `entry(argument)` on a new thread whose stack holds `stack_size` bytes; the system's
    // error when it refuses the thread.
    static Expected<OsThread, IoError> start(Entry entry, void* argument, std::size_t stack_size);

    // Waits for the thread to end.
    void join();
    // Waits for the thread to end until `deadline`; false, and the thread still to be joined or
    // detached, when the deadline passes first.
    bool join_until(std::chrono::system_clock::time_point deadline);
    // Leaves the thread running on its own.
    void detach();

  private:
    explicit OsThread(NativeThread native) : native_(native) {}
    NativeThread native_;
};

// Gives the calling thread `name` where the system shows thread names (debuggers, process
// listings); shortened where the system keeps only a few bytes.
void set_os_thread_name(std::string_view name);

}  // namespace harness
