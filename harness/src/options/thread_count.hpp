// How many tests a run runs at the same time.
#pragma once

#include <cstddef>

#include "options/run_config.hpp"
#include "platform/environment.hpp"

namespace harness {

// --test-threads, else TEST_THREADS, else the number of logical processors, else 1. A bad
// TEST_THREADS value ends the process as a failure of the main thread.
std::size_t thread_count(const RunConfig& config, const Environment& environment);

}  // namespace harness
