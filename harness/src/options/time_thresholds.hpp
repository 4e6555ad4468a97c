// Execution-time thresholds by test kind.
#pragma once

#include <chrono>

#include "harness/test_record.hpp"
#include "options/run_config.hpp"

namespace harness {

// Grades execution times in two steps: the threshold looked up here for a test's kind is what
// `time_level` compares with.
TimeThreshold threshold_for(TestKind kind, const TimeOptions& options);

enum class TimeLevel { below_warn, warn, critical };
TimeLevel time_level(std::chrono::nanoseconds time, const TimeThreshold& threshold);

}  // namespace harness
