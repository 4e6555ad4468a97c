/*
 * Works from kernel thread ids: on Linux the main thread's id equals the process id.
 */
#include <unistd.h>

#include "platform/thread_number.hpp"

namespace harness {

unsigned long os_thread_number() {
    return static_cast<unsigned long>(::gettid());
}

bool on_main_thread() {
    return ::gettid() == ::getpid();
}

}  // namespace harness
