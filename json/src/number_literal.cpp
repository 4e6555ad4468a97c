#include "number_literal.hpp"

#include <algorithm>
#include <charconv>

namespace json {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the magnitude of a well-formed number literal is at least 1, from its digits and
// exponent alone. Only used for literals whose value does not fit a double, whose decimal
// exponent is then beyond ±300, so a rough, saturating count is exact enough.
bool magnitude_at_least_one(const char* at, const char* end) {
    constexpr std::int64_t saturation = std::int64_t{1} << 40;
    if (*at == '-') {
        ++at;
    }
    std::int64_t position = 0;
    if (*at == '0') {
        ++at;
        if (at != end && *at == '.') {
            ++at;
            while (at != end && *at == '0') {
                --position;
                ++at;
            }
        }
    } else {
        while (at != end && is_digit(*at)) {
            ++position;
            ++at;
        }
    }
    at = std::find_if(at, end, [](char c) { return c == 'e' || c == 'E'; });
    std::int64_t exponent = 0;
    if (at != end) {
        ++at;
        const bool negative = *at == '-';
        if (*at == '-' || *at == '+') {
            ++at;
        }
        for (; at != end; ++at) {
            exponent = std::min(exponent * 10 + (*at - '0'), saturation);
        }
        exponent = negative ? -exponent : exponent;
    }
    return position + exponent > 0;
}

}  // namespace

std::optional<double> to_double(std::string_view literal) {
    const char* const end = literal.data() + literal.size();
    double value = 0;
    if (std::from_chars(literal.data(), end, value).ec == std::errc::result_out_of_range) {
        if (magnitude_at_least_one(literal.data(), end)) {
            return std::nullopt;
        }
        value = literal.front() == '-' ? -0.0 : 0.0;
    }
    return value;
}

}  // namespace json
