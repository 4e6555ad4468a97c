// Durations as the machine-readable reports write them.
#pragma once

#include <chrono>
#include <string>

namespace harness {

// The value in the shortest decimal form that reads back as the same 64-bit float, written out
// in full: no exponent and no trailing ".0" (2.0 is "2", 1.23e-4 is "0.000123").
std::string shortest_decimal(double value);

// The duration's seconds (whole seconds plus nanoseconds divided by 10^9) as shortest_decimal.
std::string seconds_number(std::chrono::nanoseconds time);

}  // namespace harness
