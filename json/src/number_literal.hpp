// The double that a number literal stands for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace json {

namespace detail {

constexpr std::array<double, 23> exact_powers_of_ten = [] {
    std::array<double, 23> powers{};
    double power = 1;
    for (double& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

}  // namespace detail

// digits × 10^exponent when both factors are exact as doubles (digits up to 2^53, exponent within
// ±22): one operation on exact operands, so the result is the correctly rounded one. Empty
// otherwise.
inline std::optional<double> exact_double(std::uint64_t digits, std::int64_t exponent) {
    if (digits > std::uint64_t{1} << 53 || exponent < -22 || exponent > 22) {
        return std::nullopt;
    }
    const auto significand = static_cast<double>(digits);
    return exponent < 0 ? significand / detail::exact_powers_of_ten[-exponent]
                        : significand * detail::exact_powers_of_ten[exponent];
}

// The correctly rounded double of digits × 10^exponent (digits not 0), from a 128-bit
// approximation of the power of ten, whenever that approximation is close enough to decide the
// rounding; empty when it is not, or when the result is not a normal double.
std::optional<double> approximated_double(std::uint64_t digits, std::int64_t exponent);

// The correctly rounded double of a well-formed JSON number literal; a magnitude below the
// smallest subnormal becomes a zero of the literal's sign. Empty when the magnitude lies beyond
// the largest finite double.
std::optional<double> to_double(std::string_view literal);

}  // namespace json
