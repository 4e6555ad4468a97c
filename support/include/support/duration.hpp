// A non-negative span of time, as failure messages show it: "1.5s", "250ms", "1.5µs", "100ns".
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace harness {

struct Duration {
    std::uint64_t seconds = 0;
    // Below one billion.
    std::uint32_t nanoseconds = 0;

    // The duration of a non-negative chrono duration.
    static Duration of(std::chrono::nanoseconds span);

    bool operator==(const Duration&) const = default;
};

// The largest unit that leaves an integer part of at least 1 (s, ms, µs, else ns), with the
// remainder as a decimal fraction that ends at its last non-zero digit and is never rounded.
void render_debug(std::string& out, const Duration& duration);

}  // namespace harness
