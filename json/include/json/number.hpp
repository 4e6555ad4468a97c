// A JSON number as the reader holds it: an unsigned or signed 64-bit integer, or a double.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace json {

class Number {
  public:
    using Held = std::variant<std::uint64_t, std::int64_t, double>;

    static Number unsigned_integer(std::uint64_t value) { return Number(Held(value)); }
    static Number signed_integer(std::int64_t value) { return Number(Held(value)); }
    static Number floating(double value) { return Number(Held(value)); }

    const Held& held() const { return held_; }

  private:
    explicit Number(Held held) : held_(held) {}
    Held held_;
};

// Display form: integers in decimal; a double by its shortest round-trip digits, in fixed
// notation for decimal exponents -5 to 15 (always with a fraction, "100.0") and in scientific
// notation otherwise ("1e+16", "1.5e-7").
void render_display(std::string& out, const Number& number);

}  // namespace json
