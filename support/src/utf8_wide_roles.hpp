// The wide UTF-8 path's classification of each byte's role, for rewriting ill-formed places.
#pragma once

#include <array>
#include <cstddef>

#include "utf8_wide_chunks.hpp"

namespace harness::utf8_wide {

// The roles of a chunk's bytes as lane masks; the bytes in neither are replaced. As for the
// portable classification: a byte is kept when it is ASCII or part of a well-formed sequence,
// dropped when it is a later byte of an ill-formed place's maximal subpart.
struct Roles {
    Mask kept;
    Mask dropped;
};

// The range a lead byte's second byte must be in: narrower after E0, ED, F0 and F4, which
// excludes overlong forms, surrogates and values beyond U+10FFFF.
struct ByteRange {
    unsigned char lowest;
    unsigned char highest;
};

constexpr ByteRange second_byte_range(std::size_t lead) {
    switch (lead) {
        case 0xE0:
            return {0xA0, 0xBF};
        case 0xED:
            return {0x80, 0x9F};
        case 0xF0:
            return {0x90, 0xBF};
        case 0xF4:
            return {0x80, 0x8F};
        default:
            return {0x80, 0xBF};
    }
}

// One end of that range for each lead byte C0..FF, at its place.
constexpr std::array<unsigned char, chunk> second_byte_ends(unsigned char ByteRange::*end) {
    std::array<unsigned char, chunk> ends{};
    for (std::size_t place = 0; place < ends.size(); ++place) {
        ends[place] = second_byte_range(0xC0 + place).*end;
    }
    return ends;
}

inline constexpr auto second_byte_lows = second_byte_ends(&ByteRange::lowest);
inline constexpr auto second_byte_highs = second_byte_ends(&ByteRange::highest);

class Classifier {
  public:
    // The roles of the chunk at `at`, reading `lookahead` bytes past it; the chunk before it must
    // have been the last one classified, or all ASCII after a `restart`.
    HARNESS_WIDE_CODE Roles classify(const unsigned char* at) {
        const __m512i first = load(at);
        const Mask ascii = ~_mm512_movepi8_mask(first);
        if (ascii == ~Mask{0}) {
            // Nothing begun before reaches an ASCII byte, and no sequence begins here.
            restart();
            return {ascii, 0};
        }
        const __m512i second = load(at + 1);
        // Continuation bytes, 80..BF, are the bytes below C0 when read as signed.
        const __m512i continuation_end = splat(0xC0);
        const Mask third_continues = _mm512_cmplt_epi8_mask(load(at + 2), continuation_end);
        const Mask fourth_continues = _mm512_cmplt_epi8_mask(load(at + 3), continuation_end);

        // How many continuation bytes a lead byte asks for, as three nested masks, and the range
        // its second byte must be in, looked up by the lead byte's place among C0..FF.
        const Mask below_f5 = _mm512_cmple_epu8_mask(first, splat(0xF4));
        const Mask needs_one = _mm512_cmpge_epu8_mask(first, splat(0xC2)) & below_f5;
        const Mask needs_two = _mm512_cmpge_epu8_mask(first, splat(0xE0)) & below_f5;
        const Mask needs_three = _mm512_cmpge_epu8_mask(first, splat(0xF0)) & below_f5;
        const __m512i low = _mm512_mask_permutexvar_epi8(splat(0x80), needs_one, first,
                                                         load(second_byte_lows.data()));
        const __m512i high = _mm512_mask_permutexvar_epi8(splat(0xBF), needs_one, first,
                                                          load(second_byte_highs.data()));
        const Mask second_fits =
            _mm512_cmpge_epu8_mask(second, low) & _mm512_cmple_epu8_mask(second, high);

        // How far the sequence begun at each lead byte reaches: through its second, third and
        // fourth byte; it is well-formed when it reaches as far as its lead byte asks.
        const Mask reaches_one = needs_one & second_fits;
        const Mask reaches_two = needs_two & reaches_one & third_continues;
        const Mask reaches_three = needs_three & reaches_two & fourth_continues;
        const Mask well_formed =
            reaches_one & (~needs_two | reaches_two) & (~needs_three | reaches_three);

        // The bytes a lead byte reaches are the next one, two or three lanes; those past the
        // chunk are carried into the next one.
        const Mask reached_well = reach(well_formed, reaches_two, reaches_three, carried_well_);
        const Mask reached_ill =
            reach(~well_formed & reaches_one, reaches_two, reaches_three, carried_ill_);
        return {ascii | well_formed | reached_well, reached_ill};
    }

    // Forgets what was carried, for a chunk that follows bytes that reach into nothing.
    void restart() {
        carried_well_ = 0;
        carried_ill_ = 0;
    }

  private:
    // The lanes that the given lead bytes reach, with what earlier chunks reached of this one;
    // keeps what these reach of the next chunk in `carried`.
    static Mask reach(Mask leads, Mask reaches_two, Mask reaches_three, Mask& carried) {
        const Mask two = leads & reaches_two;
        const Mask three = leads & reaches_three;
        const Mask reached = (leads << 1) | (two << 2) | (three << 3) | carried;
        carried = (leads >> 63) | (two >> 62) | (three >> 61);
        return reached;
    }

    Mask carried_well_ = 0;
    Mask carried_ill_ = 0;
};

// A classifier ready for the chunk at `offset`: what the chunk before it carries over depends only
// on that chunk's own bytes and its lookahead, so classifying that one chunk is enough.
HARNESS_WIDE_CODE inline Classifier classifier_at(const ChunkWalk& walk, std::size_t offset) {
    Classifier classifier;
    if (offset >= chunk) {
        classifier.classify(walk.chunk_at(offset - chunk));
    }
    return classifier;
}

}  // namespace harness::utf8_wide
