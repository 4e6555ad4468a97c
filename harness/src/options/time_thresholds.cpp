/*
 * Finds the limits for a test's kind and grades a measured time against a pair of limits.
 */
#include "options/time_thresholds.hpp"

namespace harness {

TimeThreshold threshold_for(TestKind kind, const TimeOptions& options) {
    switch (kind) {
        case TestKind::unit:
            return options.unit;
        case TestKind::integration:
            return options.integration;
        case TestKind::documentation:
            return options.doctest;
        case TestKind::unknown:
            break;
    }
    // Tests of unknown kind have no configurable limits, so they get fixed ones.
    return {std::chrono::seconds(60), std::chrono::seconds(120)};
}

TimeLevel time_level(std::chrono::nanoseconds time, const TimeThreshold& threshold) {
    // The higher limit goes first: with 50 ms and 100 ms, a time of 100 ms satisfies both tests
    // and must come out critical.
    if (time >= threshold.critical) {
        return TimeLevel::critical;
    }
    return time >= threshold.warn ? TimeLevel::warn : TimeLevel::below_warn;
}

}  // namespace harness
