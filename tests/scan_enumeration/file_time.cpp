/*
 * Splits tick counts into seconds and nanoseconds, measured forwards or backwards from the Unix
 * epoch.
 */
#include "file_time.hpp"

namespace scan_enumeration {

namespace {

constexpr std::uint64_t ticks_per_second = 10000000;
constexpr std::uint32_t nanoseconds_per_tick = 100;

harness::Duration duration_of_ticks(std::uint64_t ticks) {
    // 15000001 ticks give 1 second and 5000001 * 100 = 500000100 nanoseconds.
    return harness::Duration{
        ticks / ticks_per_second,
        static_cast<std::uint32_t>(ticks % ticks_per_second) * nanoseconds_per_tick};
}

}  // namespace

harness::Expected<harness::Duration, harness::SystemTimeError> duration_since_epoch_of_ticks(
    std::uint64_t ticks) {
    // Compared before subtracting, since the unsigned difference would wrap around.
    if (ticks < unix_epoch_ticks) {
        return harness::unexpected(
            harness::SystemTimeError{duration_of_ticks(unix_epoch_ticks - ticks)});
    }
    return duration_of_ticks(ticks - unix_epoch_ticks);
}

}  // namespace scan_enumeration
