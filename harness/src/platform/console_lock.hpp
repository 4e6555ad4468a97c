// The lock that keeps whole pieces of the report and a dying thread's captured output apart on
// the process's standard streams.
#pragma once

#include <mutex>

namespace harness {

std::mutex& console_lock();

}  // namespace harness
