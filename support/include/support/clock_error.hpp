// The error of a wall clock that reads earlier than 1970-01-01 00:00:00 UTC.
#pragma once

#include <chrono>
#include <string>

#include "support/duration.hpp"
#include "support/expected.hpp"

namespace harness {

struct SystemTimeError {
    // How far the reading lies before 1970-01-01 00:00:00 UTC.
    Duration before_epoch;

    bool operator==(const SystemTimeError&) const = default;
};

// "SystemTimeError(1.5s)": the tuple named after the error, holding the duration's rendering.
void render_debug(std::string& out, const SystemTimeError& error);

// The time from 1970-01-01 00:00:00 UTC to the reading, or the error when the reading lies
// before it.
Expected<Duration, SystemTimeError> duration_since_epoch(
    std::chrono::system_clock::time_point reading);

}  // namespace harness
