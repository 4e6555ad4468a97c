// Windows clock readings: counts of 100-nanosecond ticks since 1601-01-01 00:00:00 UTC.
#pragma once

#include <cstdint>

#include "support/clock_error.hpp"
#include "support/duration.hpp"
#include "support/expected.hpp"

namespace scan_enumeration {

// The ticks from 1601-01-01 to 1970-01-01 00:00:00 UTC (11644473600 seconds).
inline constexpr std::uint64_t unix_epoch_ticks = 116444736000000000;

// The time from 1970-01-01 00:00:00 UTC to the reading `ticks`: whole seconds are the ticks past
// the epoch divided by 10000000, the nanoseconds the remainder times 100. A reading before the
// epoch is the clock error, with the time by which it lies before.
harness::Expected<harness::Duration, harness::SystemTimeError> duration_since_epoch_of_ticks(
    std::uint64_t ticks);

}  // namespace scan_enumeration
