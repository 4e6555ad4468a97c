/*
 * Builds the value one decimal digit at a time, checking each character and the remaining room
 * before adding it.
 */
#include "options/number_rule.hpp"

#include <limits>

namespace harness {

Expected<std::uint64_t, std::string> parse_number(std::string_view text) {
    if (text.empty()) {
        return unexpected(std::string("cannot parse integer from empty string"));
    }
    std::string_view digits = text;
    if (digits.front() == '+') {
        digits.remove_prefix(1);
    }
    // A lone "+" ends up here.
    if (digits.empty()) {
        return unexpected(std::string("invalid digit found in string"));
    }
    constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return unexpected(std::string("invalid digit found in string"));
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently. The largest
        // value is 18446744073709551615, so after 1844674407370955161 a final 5 passes and a 6 is
        // refused.
        if (value > (largest - digit) / 10) {
            return unexpected(std::string("number too large to fit in target type"));
        }
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace harness
