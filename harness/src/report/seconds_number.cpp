/*
 * Turns durations into decimal numbers without an exponent. seconds_number forms a floating-point
 * count of seconds, and shortest_decimal takes its digits and exponent from to_chars and places
 * the decimal point itself.
 */
#include "report/seconds_number.hpp"

#include <array>
#include <charconv>
#include <string_view>

namespace harness {

std::string shortest_decimal(double value) {
    // The shortest round-trip digits come in scientific form, "D.DDDe±XX"; they are then placed
    // around the decimal point by the exponent.
    std::array<char, 32> buffer{};
    // A sign, 17 digits, a point and an exponent such as "e-308" come to 24 characters, so the
    // buffer is large enough and the error code is not checked.
    const auto converted = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::scientific);
    std::string_view scientific(buffer.data(), converted.ptr);

    std::string text;
    if (scientific.front() == '-') {
        text += '-';
        scientific.remove_prefix(1);
    }
    const std::size_t exponent_mark = scientific.find('e');
    std::string digits(1, scientific.front());
    // A single digit comes without a point: "2e+00" has its mark at index 1. In "1.23e-04" it is
    // at index 4, and the digits become "123".
    if (exponent_mark > 1) {
        digits.append(scientific.substr(2, exponent_mark - 2));
    }
    std::string_view exponent_text = scientific.substr(exponent_mark + 1);
    // from_chars accepts a minus sign but no plus sign.
    if (exponent_text.front() == '+') {
        exponent_text.remove_prefix(1);
    }
    int exponent = 0;
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

    // Number of digits before the decimal point.
    const long integer_digits = static_cast<long>(exponent) + 1;
    const long digit_count = static_cast<long>(digits.size());
    if (integer_digits <= 0) {
        // For "1.23e-04" integer_digits is -3, so three zeros follow the point: "0.000123".
        text += "0.";
        text.append(static_cast<std::size_t>(-integer_digits), '0');
        text += digits;
    } else if (integer_digits >= digit_count) {
        // For "1.5e+03" the digits "15" must fill four places, so two zeros are added: "1500".
        text += digits;
        text.append(static_cast<std::size_t>(integer_digits - digit_count), '0');
    } else {
        // For "1.25e+01" two of the digits "125" stand before the point: "12.5".
        text.append(digits, 0, static_cast<std::size_t>(integer_digits));
        text += '.';
        text.append(digits, static_cast<std::size_t>(integer_digits));
    }
    return text;
}

std::string seconds_number(std::chrono::nanoseconds time) {
    // Splitting first keeps the whole seconds exact: 1500000000 ns becomes 1 s and 500000000 ns,
    // then 1 + 0.5, written "1.5".
    const auto whole_seconds = std::chrono::duration_cast<std::chrono::seconds>(time);
    const auto nanoseconds = time - whole_seconds;
    return shortest_decimal(static_cast<double>(whole_seconds.count()) +
                            static_cast<double>(nanoseconds.count()) / 1e9);
}

}  // namespace harness
