/*
 * Turns a system clock reading into the time since the epoch, or into an error carrying how far
 * before the epoch it lies.
 */
#include "support/clock_error.hpp"

#include <cstdint>

namespace harness {

void render_debug(std::string& out, const SystemTimeError& error) {
    out += "SystemTimeError(";
    render_debug(out, error.before_epoch);
    out += ')';
}

Expected<Duration, SystemTimeError> duration_since_epoch(
    std::chrono::system_clock::time_point reading) {
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(
        reading - std::chrono::system_clock::time_point{});
    if (since < std::chrono::nanoseconds::zero()) {
        // Negated in unsigned arithmetic, which also holds the earliest representable reading.
        const std::uint64_t before = 0 - static_cast<std::uint64_t>(since.count());
        return unexpected(SystemTimeError{
            Duration{before / 1'000'000'000, static_cast<std::uint32_t>(before % 1'000'000'000)}});
    }
    // The span is zero or more here, as Duration::of needs: it casts the seconds to unsigned.
    return Duration::of(since);
}

}  // namespace harness
