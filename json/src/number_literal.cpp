#include "number_literal.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>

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

// floor(5^power × 2^scale), which lies in [2^127, 2^128), as two words, for every power that
// approximated_double handles.
struct PowerOfFive {
    std::uint64_t high;
    std::uint64_t low;
    int scale;
};

constexpr int min_power = -342;
constexpr int max_power = 308;

// A natural number of up to 36 × 32 bits, for computing the powers of five at compile time.
class Natural {
  public:
    explicit constexpr Natural(int bit) {
        limbs_[static_cast<std::size_t>(bit / 32)] = 1u << (bit % 32);
    }

    constexpr void multiply_by_five() {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            carry += std::uint64_t{limb} * 5;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
    }

    // Rounds down.
    constexpr void divide_by_five() {
        std::uint64_t rest = 0;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            rest = rest << 32 | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(rest / 5);
            rest %= 5;
        }
    }

    constexpr int bit_length() const {
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            if (limbs_[i] != 0) {
                return static_cast<int>(i * 32) + std::bit_width(limbs_[i]);
            }
        }
        return 0;
    }

    // The 64 bits from `first` up; bits below 0 are 0.
    constexpr std::uint64_t bits_from(int first) const {
        const int index = first >= 0 ? first / 32 : -((31 - first) / 32);
        const int offset = first - index * 32;
        const std::uint64_t low = std::uint64_t{limb(index + 1)} << 32 | limb(index);
        if (offset == 0) {
            return low;
        }
        return low >> offset | std::uint64_t{limb(index + 2)} << (64 - offset);
    }

  private:
    constexpr std::uint32_t limb(int index) const {
        return index >= 0 && index < static_cast<int>(limbs_.size())
                   ? limbs_[static_cast<std::size_t>(index)]
                   : 0;
    }

    std::array<std::uint32_t, 36> limbs_{};
};

// The top 128 bits of `value` (shifted up when it has fewer), and the scale that this applies.
constexpr PowerOfFive top_bits(const Natural& value, int extra_scale) {
    const int length = value.bit_length();
    return {value.bits_from(length - 64), value.bits_from(length - 128),
            128 - length + extra_scale};
}

constexpr auto powers_of_five = [] {
    std::array<PowerOfFive, max_power - min_power + 1> powers{};
    Natural power(0);
    for (int q = 0; q <= max_power; ++q) {
        powers[static_cast<std::size_t>(q - min_power)] = top_bits(power, 0);
        power.multiply_by_five();
    }
    // floor(2^1024 / 5^n), divided by five step by step: the floor of a floor is the floor of the
    // whole quotient, so every step is exact.
    constexpr int numerator_bits = 1024;
    Natural reciprocal(numerator_bits);
    for (int q = -1; q >= min_power; --q) {
        reciprocal.divide_by_five();
        powers[static_cast<std::size_t>(q - min_power)] = top_bits(reciprocal, numerator_bits);
    }
    return powers;
}();

// 128-bit products; the extension keeps pedantic builds quiet.
__extension__ typedef unsigned __int128 Wide;

// The real number lies in [lower, upper) (integers of at most 128 bits, the top bit at 126 or 127):
// its 53-bit mantissa rounded to nearest, and the power of two that scales it, when every number
// of the range rounds alike.
struct Rounded {
    std::uint64_t mantissa;
    int shift;
};

std::optional<Rounded> round_range(Wide lower, Wide upper) {
    // The round bit lies in the high word, 9 or 10 bits above its bottom.
    const auto high = static_cast<std::uint64_t>(lower >> 64);
    const auto upper_high = static_cast<std::uint64_t>((upper - 1) >> 64);
    const int round_bit = (high >> 63) != 0 ? 10 : 9;
    if ((high >> round_bit) != (upper_high >> round_bit)) {
        return std::nullopt;
    }
    std::uint64_t mantissa = high >> (round_bit + 1);
    if (((high >> round_bit) & 1) != 0) {
        // Above the halfway point unless the lower end is exactly on it.
        if ((high & ((std::uint64_t{1} << round_bit) - 1)) == 0 &&
            static_cast<std::uint64_t>(lower) == 0) {
            return std::nullopt;
        }
        ++mantissa;
    }
    return Rounded{mantissa, 64 + round_bit + 1};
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

std::optional<double> approximated_double(std::uint64_t digits, std::int64_t exponent) {
    if (digits == 0 || exponent < min_power || exponent > max_power) {
        return std::nullopt;
    }
    const PowerOfFive& power = powers_of_five[static_cast<std::size_t>(exponent - min_power)];
    const int leading_zeros = std::countl_zero(digits);
    const std::uint64_t normal = digits << leading_zeros;
    // normal × 5^exponent × 2^scale / 2^64 lies in [lower, lower + normal) by the high word of
    // the power alone, and in [lower + high word of normal × low word, that + 2) by both.
    const Wide by_high = Wide{normal} * power.high;
    std::optional<Rounded> rounded = round_range(by_high, by_high + normal);
    if (!rounded) {
        const Wide lower = by_high + ((Wide{normal} * power.low) >> 64);
        rounded = round_range(lower, lower + 2);
        if (!rounded) {
            return std::nullopt;
        }
    }
    std::uint64_t mantissa = rounded->mantissa;
    std::int64_t binary_exponent = rounded->shift + 64 + exponent - leading_zeros - power.scale;
    if (mantissa == std::uint64_t{1} << 53) {
        mantissa >>= 1;
        ++binary_exponent;
    }
    // mantissa × 2^binary_exponent, with the mantissa's top bit at 52.
    const std::int64_t biased = binary_exponent + 52 + 1023;
    if (biased < 1 || biased > 2046) {
        return std::nullopt;
    }
    return std::bit_cast<double>(static_cast<std::uint64_t>(biased) << 52 |
                                 (mantissa & ((std::uint64_t{1} << 52) - 1)));
}

}  // namespace json
