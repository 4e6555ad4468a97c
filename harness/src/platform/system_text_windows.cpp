/*
 * Turns UTF-16 units into UTF-8 in one pass, joining surrogate pairs first and encoding lone
 * surrogates by hand.
 */
#include "platform/system_text.hpp"

#include "support/utf8.hpp"

namespace harness {

std::string utf8_of_system_text(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = static_cast<char32_t>(text[i]) & 0xFFFF;
        const bool leading = unit >= 0xD800 && unit <= 0xDBFF;
        if (leading && i + 1 < text.size()) {
            const char32_t next = static_cast<char32_t>(text[i + 1]) & 0xFFFF;
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
                ++i;
            }
        }
        // Only an unpaired surrogate is still in this range, as a joined pair is at least 0x10000.
        // D800 becomes ED A0 80.
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            append_utf8(out, unit);
        }
    }
    return out;
}

}  // namespace harness
