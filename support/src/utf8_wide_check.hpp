// The wide UTF-8 path's well-formedness check: whether a chunk holds an ill-formed place, found
// with three table lookups per pair of adjacent bytes.
#pragma once

#include <array>
#include <cstddef>

#include "utf8_wide_chunks.hpp"

namespace harness::utf8_wide {

// The ill-formed places a pair of adjacent bytes shows by itself, one bit each. Each bit is set
// in three tables, looked up by the first byte's high half, its low half and the second byte's
// high half, for the halves that make the place; a pair shows a place when all three agree.
inline constexpr unsigned char lead_cut_short = 1 << 0;  // a lead byte, then no continuation byte
inline constexpr unsigned char stray_continuation = 1 << 1;  // ASCII, then a continuation byte
inline constexpr unsigned char lead_c0_c1 = 1 << 2;          // a lead byte that is always overlong
inline constexpr unsigned char surrogate = 1 << 3;           // ED, then A0..BF
inline constexpr unsigned char overlong_three = 1 << 4;      // E0, then 80..9F
inline constexpr unsigned char overlong_four = 1 << 5;       // F0, or F5..FF, then 80..8F
inline constexpr unsigned char beyond_last_scalar = 1 << 6;  // F4..FF, then 90..BF
// Two continuation bytes: well-formed only as the third or fourth byte of a sequence, which the
// check finds out from the bytes before them.
inline constexpr unsigned char continuation_pair = 1 << 7;

inline constexpr std::array<unsigned char, 16> by_first_high = {
    stray_continuation,
    stray_continuation,
    stray_continuation,
    stray_continuation,
    stray_continuation,
    stray_continuation,
    stray_continuation,
    stray_continuation,
    continuation_pair,
    continuation_pair,
    continuation_pair,
    continuation_pair,
    lead_cut_short | lead_c0_c1,
    lead_cut_short,
    lead_cut_short | surrogate | overlong_three,
    lead_cut_short | overlong_four | beyond_last_scalar};

inline constexpr auto by_first_low = [] {
    std::array<unsigned char, 16> table{};
    for (unsigned low = 0; low < table.size(); ++low) {
        unsigned bits = lead_cut_short | stray_continuation | continuation_pair;
        bits |= low <= 1 ? lead_c0_c1 : 0;
        bits |= low == 0xD ? surrogate : 0;
        bits |= low == 0 ? overlong_three : 0;
        bits |= low == 0 || low >= 5 ? overlong_four : 0;
        bits |= low >= 4 ? beyond_last_scalar : 0;
        table[low] = static_cast<unsigned char>(bits);
    }
    return table;
}();

inline constexpr auto by_second_high = [] {
    std::array<unsigned char, 16> table{};
    for (unsigned high = 0; high < table.size(); ++high) {
        const bool continuation = high >= 8 && high <= 0xB;
        unsigned bits =
            continuation ? stray_continuation | lead_c0_c1 | continuation_pair : lead_cut_short;
        bits |= high >= 0xA && high <= 0xB ? surrogate : 0;
        bits |= high >= 8 && high <= 9 ? overlong_three : 0;
        bits |= high == 8 ? overlong_four : 0;
        bits |= high >= 9 && high <= 0xB ? beyond_last_scalar : 0;
        table[high] = static_cast<unsigned char>(bits);
    }
    return table;
}();

// A table in each sixteen-byte part of a vector, where each part's lookups find it.
constexpr std::array<unsigned char, chunk> in_each_part(
    const std::array<unsigned char, 16>& table) {
    std::array<unsigned char, chunk> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i] = table[i % table.size()];
    }
    return parts;
}

inline constexpr auto first_high_parts = in_each_part(by_first_high);
inline constexpr auto first_low_parts = in_each_part(by_first_low);
inline constexpr auto second_high_parts = in_each_part(by_second_high);

// True when every byte of the chunk whose lookbehind is at `window` is ASCII or in the place it
// has in a well-formed sequence, judged from it and the three bytes before it. A sequence left
// open at the chunk's end is found with the next chunk, or by `ChunkWalk::ends_closed`. Says as
// well whether the chunk is all ASCII.
HARNESS_WIDE_CODE inline bool chunk_is_well_formed(const unsigned char* window, bool& all_ascii) {
    const __m512i current = load(window + lookbehind);
    all_ascii = _mm512_movepi8_mask(current) == 0;
    const __m512i previous = load(window + lookbehind - 1);
    const __m512i halves = splat(0x0F);
    const __m512i first_high = _mm512_and_si512(_mm512_srli_epi16(previous, 4), halves);
    const __m512i first_low = _mm512_and_si512(previous, halves);
    const __m512i second_high = _mm512_and_si512(_mm512_srli_epi16(current, 4), halves);
    const __m512i places = _mm512_and_si512(
        _mm512_and_si512(_mm512_shuffle_epi8(load(first_high_parts.data()), first_high),
                         _mm512_shuffle_epi8(load(first_low_parts.data()), first_low)),
        _mm512_shuffle_epi8(load(second_high_parts.data()), second_high));
    // A byte must be a continuation byte after a continuation byte exactly when a three-byte
    // lead is two bytes before it or a four-byte lead three bytes before it.
    const Mask third_byte = _mm512_cmpge_epu8_mask(load(window + lookbehind - 2), splat(0xE0));
    const Mask fourth_byte = _mm512_cmpge_epu8_mask(load(window), splat(0xF0));
    const Mask pairs = _mm512_movepi8_mask(places);
    return (_mm512_test_epi8_mask(places, splat(0x7F)) | (pairs ^ (third_byte | fourth_byte))) == 0;
}

}  // namespace harness::utf8_wide
