#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <type_traits>
#include <variant>

#include "harness/render.hpp"
#include "json/number.hpp"

namespace json {

namespace {

void append_double(std::string& out, double value) {
    if (std::signbit(value)) {
        out += '-';
        value = -value;
    }
    if (value == 0) {
        out += "0.0";
        return;
    }
    // No document holds these; a value made by hand may.
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? "NaN" : "inf";
        return;
    }
    // The shortest round-trip digits in the form d.ddde±x.
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string_view scientific(buffer, end - buffer);
    const auto e = scientific.find('e');
    std::string digits(1, scientific[0]);
    if (e > 1) {
        digits += scientific.substr(2, e - 2);
    }
    // The exponent's sign, then its digits.
    int exponent = 0;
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
        out += digits;
        out.append(exponent - n + 1, '0');
        out += ".0";
    } else if (exponent >= 0) {
        out.append(digits, 0, exponent + 1);
        out += '.';
        out.append(digits, exponent + 1);
    } else {
        out += "0.";
        out.append(-exponent - 1, '0');
        out += digits;
    }
}

}  // namespace

void render_display(std::string& out, const Number& number) {
    std::visit(
        [&](auto value) {
            if constexpr (std::is_same_v<decltype(value), double>) {
                append_double(out, value);
            } else {
                harness::render_debug(out, value);
            }
        },
        number.held());
}

}  // namespace json
