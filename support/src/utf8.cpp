/*
 * Decodes and encodes single UTF-8 sequences, and passes whole-string validation to the fastest
 * vector path. The decoder takes its lead bytes and second-byte ranges from the shared rules
 * tables.
 */
#include "support/utf8.hpp"

#include <algorithm>

#include "support/utf8_path.hpp"
#include "utf8_rules.hpp"

namespace harness {

Utf8Step decode_utf8(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char first = byte(0);
    if (first < utf8_rules::first_continuation) {
        return {first, 1, true};
    }
    const auto lead = std::find_if(utf8_rules::lead_bytes.begin(), utf8_rules::lead_bytes.end(),
                                   [&](const utf8_rules::LeadBytes& lead) {
                                       return first >= lead.first && first <= lead.last;
                                   });
    if (lead == utf8_rules::lead_bytes.end()) {
        return {replacement_character, 1, false};
    }
    // The lead byte's payload is what its leading ones and the zero after them leave.
    char32_t scalar = first & (0x7Fu >> (lead->continuations + 1));
    // Only the second byte has a range that depends on the lead byte; the loop widens it to all
    // continuation bytes after the first pass.
    const utf8_rules::SecondByteRange second = utf8_rules::second_byte_range(first);
    unsigned char low = second.lowest;
    unsigned char high = second.highest;
    for (std::size_t i = 1; i <= lead->continuations; ++i) {
        // The end of the input counts as a mismatch. The bytes accepted so far form the subpart:
        // E2 82 41 fails at index 2 and gives length 2, so the caller resumes at 41.
        if (i == bytes.size() || byte(i) < low || byte(i) > high) {
            return {replacement_character, i, false};
        }
        scalar = (scalar << 6) | (byte(i) & 0x3F);
        low = utf8_rules::first_continuation;
        high = utf8_rules::last_continuation;
    }
    // E2 82 AC starts with payload 2, becomes 0x82, then 0x20AC, with length 3.
    return {scalar, lead->continuations + 1, true};
}

void append_utf8(std::string& out, char32_t scalar) {
    const auto put = [&](unsigned value) { out += static_cast<char>(value); };
    if (scalar < 0x80) {
        put(scalar);
    } else if (scalar < 0x800) {
        put(0xC0 | (scalar >> 6));
        put(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
        put(0xE0 | (scalar >> 12));
        put(0x80 | ((scalar >> 6) & 0x3F));
        put(0x80 | (scalar & 0x3F));
    } else {
        put(0xF0 | (scalar >> 18));
        put(0x80 | ((scalar >> 12) & 0x3F));
        put(0x80 | ((scalar >> 6) & 0x3F));
        put(0x80 | (scalar & 0x3F));
    }
}

bool is_valid_utf8(std::string_view bytes) {
    return is_valid_utf8(bytes, fastest_utf8_path());
}

}  // namespace harness
