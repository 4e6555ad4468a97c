// A deliberately plain UTF-8 decoder that the fuzz targets hold the harness's fast decoding
// against: one byte at a time, straight from the table of well-formed byte sequences, each
// ill-formed place's maximal subpart replaced by one U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fuzz {

inline constexpr std::string_view replacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence a lead byte starts (0 for a byte that starts none) and
// the range its second byte must lie in.
struct LeadByte {
    std::size_t length;
    unsigned char second_low;
    unsigned char second_high;
};

inline LeadByte lead_byte(unsigned char b) {
    if (b < 0x80)
        return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF};
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};
    if (b == 0xED)
        return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF)
        return {3, 0x80, 0xBF};
    if (b == 0xF0)
        return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3)
        return {4, 0x80, 0xBF};
    if (b == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

struct ReferenceDecoding {
    std::string text;
    // How many ill-formed places were replaced; 0 exactly when the bytes are valid UTF-8.
    std::size_t replacements = 0;
};

inline ReferenceDecoding reference_decoding(std::string_view bytes) {
    ReferenceDecoding decoded;
    std::string& out = decoded.text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const LeadByte lead = lead_byte(static_cast<unsigned char>(bytes[i]));
        if (lead.length == 0) {
            out += replacement;
            ++decoded.replacements;
            ++i;
            continue;
        }
        std::size_t taken = 1;
        while (taken < lead.length && i + taken < bytes.size()) {
            const auto c = static_cast<unsigned char>(bytes[i + taken]);
            const unsigned char low = taken == 1 ? lead.second_low : 0x80;
            const unsigned char high = taken == 1 ? lead.second_high : 0xBF;
            if (c < low || c > high)
                break;
            ++taken;
        }
        if (taken == lead.length) {
            out += bytes.substr(i, taken);
        } else {
            out += replacement;
            ++decoded.replacements;
        }
        i += taken;
    }
    return decoded;
}

// Decodes well-formed UTF-8 (the caller has made sure it is) into scalar values.
inline std::u32string scalars_of(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead_byte(b).length;
        char32_t scalar = length == 1 ? b : b & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            scalar = (scalar << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out += scalar;
        i += length;
    }
    return out;
}

}  // namespace fuzz
