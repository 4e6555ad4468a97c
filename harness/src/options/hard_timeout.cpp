/*
 * Converts decimal text to nanoseconds in integer arithmetic, so no floating-point rounding
 * enters; the environment reader hands its variable to that parser and reports a refused value
 * through fail_test.
 */
#include "options/hard_timeout.hpp"

#include <cstdint>

#include "harness/check.hpp"

namespace harness {

namespace {

// Keeps the product with nanoseconds_per_second at 10^18 or less, which leaves room in 64 bits for
// the fraction.
constexpr std::int64_t largest_whole_seconds = 1'000'000'000;
constexpr std::int64_t nanoseconds_per_second = 1'000'000'000;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::chrono::nanoseconds> parse_seconds(std::string_view text) {
    std::size_t at = 0;
    std::int64_t whole = 0;
    for (; at < text.size() && is_digit(text[at]); ++at) {
        whole = whole * 10 + (text[at] - '0');
        // Tested after each digit, so a long run of digits returns before the multiplication can
        // overflow.
        if (whole > largest_whole_seconds) {
            return std::nullopt;
        }
    }
    if (at == 0) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const std::size_t fraction_start = at;
        std::int64_t scale = nanoseconds_per_second;
        // For "1.25" scale goes to 10^8, then 10^7, giving 250,000,000; after nine digits it is 0
        // and further digits add nothing.
        for (; at < text.size() && is_digit(text[at]); ++at) {
            scale /= 10;
            fraction += (text[at] - '0') * scale;
        }
        if (at == fraction_start) {
            return std::nullopt;
        }
    }
    const std::chrono::nanoseconds value{whole * nanoseconds_per_second + fraction};
    // Text left over, as in "5s", is refused here.
    if (at != text.size() || value <= std::chrono::nanoseconds::zero()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::chrono::nanoseconds> hard_timeout(const Environment& environment) {
    const std::optional<std::string> value = environment.text("TEST_HARD_TIMEOUT");
    if (!value) {
        return std::nullopt;
    }
    const std::optional<std::chrono::nanoseconds> limit = parse_seconds(*value);
    if (!limit) {
        fail_test("{} is `{}`, should be a positive number of seconds.", "TEST_HARD_TIMEOUT",
                  *value);
    }
    return limit;
}

}  // namespace harness
