// Floating-point numbers by their shortest round-trip digits, laid out in fixed notation for
// moderate decimal exponents and in scientific notation otherwise.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "support/render.hpp"

namespace harness::detail {

namespace {

// The special values go first, since the layout below needs finite, nonzero digits. The sign is
// written once and removed, so negative zero gives "-0.0" and negative infinity "-inf", while NaN
// never shows a sign.
template <class T>
void append_shortest(std::string& out, T value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::signbit(value)) {
        out += '-';
        value = -value;
    }
    if (std::isinf(value)) {
        out += "inf";
        return;
    }
    if (value == 0) {
        out += "0.0";
        return;
    }
    // The shortest round-trip digits in the form d.ddde±x.
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string_view scientific(buffer, end - buffer);
    const auto e = scientific.find('e');
    std::string digits(1, scientific[0]);
    // A single digit comes without a point, as in "5e+00", where `e` is 1; otherwise the digits
    // after the point start at index 2.
    if (e > 1) {
        digits += scientific.substr(2, e - 2);
    }
    // The exponent's sign, then its digits.
    int exponent = 0;
    // Parsing starts after the sign because from_chars does not accept a '+'.
    std::from_chars(buffer + e + 2, end, exponent);
    if (scientific[e + 1] == '-') {
        exponent = -exponent;
    }
    const int n = static_cast<int>(digits.size());

    if (exponent < -5 || exponent > 15) {
        out += digits[0];
        if (n > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent > 0 ? "e+" : "e-";
        out += std::to_string(std::abs(exponent));
    } else if (exponent >= n - 1) {
        // The digits end at or before the units place: 1500 has digits "15" and exponent 3, so two
        // zeros are added, giving "1500.0".
        out += digits;
        out.append(exponent - n + 1, '0');
        out += ".0";
    } else if (exponent >= 0) {
        // The point falls inside the digits: "125" with exponent 1 gives "12.5".
        out.append(digits, 0, exponent + 1);
        out += '.';
        out.append(digits, exponent + 1);
    } else {
        // "125" with exponent -3 takes two zeros after the point: "0.00125".
        out += "0.";
        out.append(-exponent - 1, '0');
        out += digits;
    }
}

}  // namespace

void append_floating(std::string& out, float value) {
    append_shortest(out, value);
}

void append_floating(std::string& out, double value) {
    append_shortest(out, value);
}

void append_floating(std::string& out, long double value) {
    append_shortest(out, value);
}

}  // namespace harness::detail
