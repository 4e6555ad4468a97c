// The run-wide time limit of a test without one of its own, from TEST_HARD_TIMEOUT.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/environment.hpp"

namespace harness {

// The duration that `text` gives in seconds: decimal digits, optionally a point and more digits
// (fraction digits past the nanosecond are dropped). Nothing for any other text, for a value
// that is not above zero nanoseconds and for more than a billion seconds.
std::optional<std::chrono::nanoseconds> parse_seconds(std::string_view text);

// TEST_HARD_TIMEOUT, else nothing (no limit). A value that is not a positive number of seconds
// ends the process as a failure of the main thread.
std::optional<std::chrono::nanoseconds> hard_timeout(const Environment& environment);

}  // namespace harness
