// The double that a number literal stands for.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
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

// floor(5^power × 2^scale), which lies in [2^127, 2^128), as two words, for every power that
// approximated_double handles.
struct PowerOfFive {
    std::uint64_t high;
    std::uint64_t low;
    int scale;
};

constexpr int min_power = -342;
constexpr int max_power = 308;
constexpr std::size_t power_count = max_power - min_power + 1;

// Computed at compile time.
extern const std::array<PowerOfFive, power_count> powers_of_five;

// 128-bit products; the extension keeps pedantic builds quiet.
__extension__ typedef unsigned __int128 Wide;

// The binary64 format: below an implicit leading 1, a stored fraction of 52 bits, so 53
// significant bits; an exponent biased by 1023, of which 1 to 2046 stand for normal doubles (0 for
// subnormals and zeros, 2047 for infinities and NaNs).
constexpr int fraction_bits = 52;
constexpr int significant_bits = fraction_bits + 1;
constexpr std::int64_t exponent_bias = 1023;
constexpr std::int64_t min_normal_biased_exponent = 1;
constexpr std::int64_t max_biased_exponent = 2046;
constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << fraction_bits) - 1;
constexpr int word_bits = 64;

// Whether every number in [lower, upper) (integers of at most 128 bits, the top bit at 126 or
// 127) has the same 53-bit mantissa rounded to nearest; if so, sets it and the power of two that
// scales it.
[[gnu::always_inline]] inline bool round_range(Wide lower, Wide upper, std::uint64_t& mantissa,
                                               int& shift) {
    // The round bit lies in the high word, just below the 53 significant bits from the top bit
    // (63 or 62) down.
    const auto high = static_cast<std::uint64_t>(lower >> word_bits);
    const auto upper_high = static_cast<std::uint64_t>((upper - 1) >> word_bits);
    const int round_bit = ((high >> (word_bits - 1)) != 0 ? 63 : 62) - significant_bits;
    if ((high >> round_bit) != (upper_high >> round_bit)) {
        return false;
    }
    // With the round bit set, the range is above the halfway point unless its lower end is
    // exactly on it. The round bit is as often set as not, so it is added rather than branched on.
    const std::uint64_t round = (high >> round_bit) & 1;
    const std::uint64_t below_round = high & ((std::uint64_t{1} << round_bit) - 1);
    if ((below_round | static_cast<std::uint64_t>(lower)) == 0 && round != 0) {
        return false;
    }
    mantissa = (high >> (round_bit + 1)) + round;
    shift = word_bits + round_bit + 1;
    return true;
}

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
//
// This is the product with a 128-bit truncated power of five, rounded as in the Eisel–Lemire
// method: 10^q = 5^q × 2^q, so the digits, normalised to a full word, are multiplied by the top
// bits of 5^q and the power of two is only added to the exponent. The truncated power is below
// the true one by less than one unit of its last bit, which bounds the true product to a small
// range above the computed one; the result stands when the whole range rounds to one mantissa.
[[gnu::always_inline]] inline std::optional<double> approximated_double(std::uint64_t digits,
                                                                        std::int64_t exponent) {
    using detail::Wide;
    if (digits == 0 || exponent < detail::min_power || exponent > detail::max_power) {
        return std::nullopt;
    }
    const detail::PowerOfFive& power =
        detail::powers_of_five[static_cast<std::size_t>(exponent - detail::min_power)];
    const int leading_zeros = std::countl_zero(digits);
    const std::uint64_t normal = digits << leading_zeros;
    // normal × 5^exponent × 2^scale / 2^64 lies in [lower, lower + normal) by the high word of
    // the power alone, and in [lower + high word of normal × low word, that + 2) by both.
    const Wide by_high = Wide{normal} * power.high;
    std::uint64_t mantissa;
    int shift;
    if (!detail::round_range(by_high, by_high + normal, mantissa, shift)) {
        const Wide lower = by_high + ((Wide{normal} * power.low) >> detail::word_bits);
        if (!detail::round_range(lower, lower + 2, mantissa, shift)) {
            return std::nullopt;
        }
    }
    std::int64_t binary_exponent =
        shift + detail::word_bits + exponent - leading_zeros - power.scale;
    // Rounding up may carry into a 54th bit.
    if (mantissa == std::uint64_t{1} << detail::significant_bits) {
        mantissa >>= 1;
        ++binary_exponent;
    }
    // mantissa × 2^binary_exponent, with the mantissa's top bit, the implicit one, at 52.
    const std::int64_t biased = binary_exponent + detail::fraction_bits + detail::exponent_bias;
    if (biased < detail::min_normal_biased_exponent || biased > detail::max_biased_exponent) {
        return std::nullopt;
    }
    return std::bit_cast<double>(static_cast<std::uint64_t>(biased) << detail::fraction_bits |
                                 (mantissa & detail::fraction_mask));
}

// The correctly rounded double of a well-formed JSON number literal; a magnitude below the
// smallest subnormal becomes a zero of the literal's sign. Empty when the magnitude lies beyond
// the largest finite double.
std::optional<double> to_double(std::string_view literal);

}  // namespace json
