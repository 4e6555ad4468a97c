// The rules that make a byte sequence well-formed UTF-8, as two tables that the one-sequence
// decoder and the vector engine both read, so that each rule is written once.
#pragma once

#include <array>
#include <cstddef>

namespace harness::utf8_rules {

// Bytes 80..BF (10xx xxxx) continue a sequence; bytes 00..7F (0xxx xxxx) are ASCII.
inline constexpr unsigned char first_continuation = 0x80;
inline constexpr unsigned char last_continuation = 0xBF;

// The bytes that begin a sequence of more than one byte, and how many continuation bytes follow
// each. C0 and C1 would only begin overlong forms of ASCII and F5..FF only values beyond
// U+10FFFF (or no sequence at all), so those bytes never occur in well-formed text.
struct LeadBytes {
    unsigned char first;
    unsigned char last;
    std::size_t continuations;
};

inline constexpr std::array<LeadBytes, 3> lead_bytes = {{
    {0xC2, 0xDF, 1},  // 1100 0010 .. 1101 1111: U+0080..U+07FF
    {0xE0, 0xEF, 2},  // 1110 0000 .. 1110 1111: U+0800..U+FFFF
    {0xF0, 0xF4, 3},  // 1111 0000 .. 1111 0100: U+10000..U+10FFFF
}};

// The lead bytes whose second byte has a narrower range than 80..BF: the rest of the range would
// make an overlong form, a surrogate or a value beyond U+10FFFF.
struct SecondByteRange {
    unsigned char lead;
    unsigned char lowest;
    unsigned char highest;
};

inline constexpr std::array<SecondByteRange, 4> narrow_second_bytes = {{
    {0xE0, 0xA0, 0xBF},  // 1110 0000, then 101x xxxx: 80..9F would be overlong (below U+0800)
    {0xED, 0x80, 0x9F},  // 1110 1101, then 100x xxxx: A0..BF would be surrogates (U+D800..DFFF)
    {0xF0, 0x90, 0xBF},  // 1111 0000, then 1001 xxxx .. 1011 xxxx: 80..8F would be below U+10000
    {0xF4, 0x80, 0x8F},  // 1111 0100, then 1000 xxxx: 90..BF would be beyond U+10FFFF
}};

// The range the second byte of a sequence begun by `lead` must be in.
constexpr SecondByteRange second_byte_range(unsigned char lead) {
    for (const SecondByteRange& range : narrow_second_bytes) {
        if (range.lead == lead) {
            return range;
        }
    }
    return {lead, first_continuation, last_continuation};
}

// The vector engine reads the lead bytes as three ranges, each ending where the next begins.
static_assert(lead_bytes[0].last + 1 == lead_bytes[1].first);
static_assert(lead_bytes[1].last + 1 == lead_bytes[2].first);

}  // namespace harness::utf8_rules
