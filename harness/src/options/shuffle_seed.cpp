/*
 * Settles the seed of a run: a configured seed is returned even when shuffling is off, and the
 * clock is read only when shuffling is on without one.
 */
#include "options/shuffle_seed.hpp"

#include "harness/check.hpp"
#include "support/clock_error.hpp"

namespace harness {

std::optional<std::uint64_t> shuffle_seed(const RunConfig& config) {
    if (config.shuffle_seed) {
        return config.shuffle_seed;
    }
    if (!config.shuffle) {
        return std::nullopt;
    }
    Duration since_epoch = must_succeed(duration_since_epoch(std::chrono::system_clock::now()),
                                        "Failed to get system time");
    // Whole nanoseconds since the epoch, reduced modulo 2^64 by unsigned wrap-around.
    return since_epoch.seconds * 1'000'000'000ULL + since_epoch.nanoseconds;
}

}  // namespace harness
