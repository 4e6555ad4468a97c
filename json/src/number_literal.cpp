#include "number_literal.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>

namespace json {

namespace {

using detail::max_power;
using detail::min_power;
using detail::power_count;
using detail::PowerOfFive;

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

constexpr std::array<PowerOfFive, power_count> all_powers_of_five() {
    std::array<PowerOfFive, power_count> powers{};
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

namespace detail {

constinit const std::array<PowerOfFive, power_count> powers_of_five = all_powers_of_five();

}  // namespace detail

}  // namespace json
