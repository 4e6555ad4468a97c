// The seed that orders a shuffled run.
#pragma once

#include <cstdint>
#include <optional>

#include "options/run_config.hpp"

namespace harness {

// The configured seed; else, when shuffling is on, the system clock in nanoseconds since
// 1970-01-01 UTC (modulo 2^64); else none. A clock before 1970 ends the process as a failure of
// the main thread.
std::optional<std::uint64_t> shuffle_seed(const RunConfig& config);

}  // namespace harness
