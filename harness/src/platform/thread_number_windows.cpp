#include <windows.h>

#include "platform/thread_number.hpp"

namespace harness {

namespace {

// Static objects are made on the main thread, before main starts.
const DWORD main_thread_id = ::GetCurrentThreadId();

}  // namespace

unsigned long os_thread_number() {
    return ::GetCurrentThreadId();
}

bool on_main_thread() {
    return ::GetCurrentThreadId() == main_thread_id;
}

}  // namespace harness
