/*
 * Splits nanosecond spans into seconds and nanoseconds, and renders them in the largest of s, ms,
 * µs and ns that gives a nonzero whole part; a zero duration gives "0ns".
 */
#include "support/duration.hpp"

#include "support/render.hpp"

namespace harness {

namespace {

// "." and the digits of `fraction` out of `scale` (a power of ten), without trailing zeros;
// nothing for a zero fraction.
void append_fraction(std::string& out, std::uint32_t fraction, std::uint32_t scale) {
    if (fraction == 0) {
        return;
    }
    out += '.';
    // Zeros after the point are kept: 50 out of 1'000 gives '0' at scale 100 and '5' at scale 10,
    // then stops, so ".05".
    for (scale /= 10; fraction != 0; scale /= 10) {
        out += static_cast<char>('0' + fraction / scale);
        fraction %= scale;
    }
}

}  // namespace

Duration Duration::of(std::chrono::nanoseconds span) {
    // Rounding down, not toward zero, keeps the remainder within 0 to 999'999'999.
    const auto whole = std::chrono::floor<std::chrono::seconds>(span);
    return {static_cast<std::uint64_t>(whole.count()),
            static_cast<std::uint32_t>((span - whole).count())};
}

void render_debug(std::string& out, const Duration& duration) {
    const std::uint32_t ns = duration.nanoseconds;
    if (duration.seconds > 0) {
        render_debug(out, duration.seconds);
        append_fraction(out, ns, 1'000'000'000);
        out += 's';
    } else if (ns >= 1'000'000) {
        render_debug(out, ns / 1'000'000);
        append_fraction(out, ns % 1'000'000, 1'000'000);
        out += "ms";
    } else if (ns >= 1'000) {
        render_debug(out, ns / 1'000);
        append_fraction(out, ns % 1'000, 1'000);
        out += "\u00B5s";
    } else {
        render_debug(out, ns);
        out += "ns";
    }
}

}  // namespace harness
