// The UTF-8 engine's 32-byte vector layer: AVX2, for x86-64 processors that have it. Only for the
// translation unit that builds the engine with it (utf8_path_avx2.cpp).
#pragma once

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "text_out.hpp"
#include "utf8_block_walk.hpp"

// The functions that use these instructions are compiled for them one by one, so that nothing else
// in the program is, and are only reached once `Avx2Lanes::available` has said yes.
#define HARNESS_AVX2_CODE [[gnu::target("avx2,bmi,popcnt")]]

namespace harness::utf8_engine {

// The text of four lanes by their roles: bits 0..3 mark the kept lanes, bits 4..7 the replaced
// ones (the others are dropped). Each byte of the text is the lane named in `sources` (0..3), or,
// where `sources` has its high bit set, the byte of U+FFFD in `fill`.
struct GroupText {
    alignas(16) std::array<unsigned char, 16> sources;
    alignas(16) std::array<unsigned char, 16> fill;
    std::size_t length;
};

inline constexpr auto group_texts = [] {
    constexpr unsigned char replacement[] = {0xEF, 0xBF, 0xBD};
    std::array<GroupText, 256> texts{};
    for (std::size_t roles = 0; roles < texts.size(); ++roles) {
        GroupText& text = texts[roles];
        text.sources.fill(0x80);
        for (unsigned char lane = 0; lane < 4; ++lane) {
            if ((roles >> lane) & 1) {
                text.sources[text.length++] = lane;
            } else if ((roles >> (4 + lane)) & 1) {
                for (const unsigned char byte : replacement) {
                    text.fill[text.length++] = byte;
                }
            }
        }
    }
    return texts;
}();

struct Avx2Lanes {
    static constexpr std::size_t width = 32;

    using Bytes = __m256i;
    // A set of lanes: 0xFF in its lanes, 0 in the others.
    using Set = __m256i;

    static bool available() {
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("popcnt");
    }

    HARNESS_AVX2_CODE static Bytes load(const unsigned char* at) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    }
    HARNESS_AVX2_CODE static Bytes zero() { return _mm256_setzero_si256(); }
    HARNESS_AVX2_CODE static Set none() { return _mm256_setzero_si256(); }

    HARNESS_AVX2_CODE static Set equal(Bytes bytes, unsigned char value) {
        return _mm256_cmpeq_epi8(bytes, splat(value));
    }
    HARNESS_AVX2_CODE static Set at_least(Bytes bytes, unsigned char value) {
        return _mm256_cmpeq_epi8(_mm256_max_epu8(bytes, splat(value)), bytes);
    }
    // The lanes whose byte, read as a signed number, is below `value` read as one.
    HARNESS_AVX2_CODE static Set signed_below(Bytes bytes, unsigned char value) {
        return _mm256_cmpgt_epi8(splat(value), bytes);
    }
    // The bytes less `value` in the lanes of the set, as they are in the others.
    HARNESS_AVX2_CODE static Bytes subtract_where(Bytes bytes, Set lanes, unsigned char value) {
        return _mm256_sub_epi8(bytes, _mm256_and_si256(lanes, splat(value)));
    }

    // Lane i of the result holds the byte `distance` places before lane i of `current`, the first
    // ones from the end of `previous`. The byte shift works within 16-byte halves, so each half is
    // shifted together with the half before it.
    template <int distance>
    HARNESS_AVX2_CODE static Bytes earlier(Bytes previous, Bytes current) {
        return _mm256_alignr_epi8(current, _mm256_permute2x128_si256(previous, current, 0x21),
                                  16 - distance);
    }

    // The lanes of a set as the low 32 bits of a mask, lane i at bit i.
    HARNESS_AVX2_CODE static Mask bits(Set lanes) {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes));
    }
    HARNESS_AVX2_CODE static Mask high_bits(Bytes bytes) { return bits(bytes); }

    // True when the `count` bytes at `at`, a multiple of the width, are all ASCII.
    HARNESS_AVX2_CODE static bool all_ascii(const unsigned char* at, std::size_t count) {
        Bytes any = load(at);
        for (std::size_t lane = width; lane < count; lane += width) {
            any = _mm256_or_si256(any, load(at + lane));
        }
        return _mm256_movemask_epi8(any) == 0;
    }

    // Writes a block's text, four lanes at a time: a byte shuffle puts the group's kept bytes and
    // U+FFFD for its replaced ones in place, and one store writes them, past their end.
    HARNESS_AVX2_CODE static void write_block(TextOut& out, const unsigned char* block, Mask kept,
                                              Mask replaced) {
        constexpr std::size_t group = 4;
        char* const start = out.room(block_text_room);
        char* at = start;
        for (std::size_t quarter = 0; quarter < block_size; quarter += 16) {
            if (((kept | replaced) >> quarter & 0xFFFF) == 0) {
                continue;
            }
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + quarter));
            for (std::size_t lane = quarter; lane < quarter + 16; lane += group) {
                const GroupText& text =
                    group_texts[(kept >> lane & 0xF) | (replaced >> lane & 0xF) << 4];
                const __m128i sources =
                    _mm_add_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(&text.sources)),
                                 _mm_set1_epi8(static_cast<char>(lane - quarter)));
                const __m128i fill = _mm_load_si128(reinterpret_cast<const __m128i*>(&text.fill));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                                 _mm_or_si128(_mm_shuffle_epi8(bytes, sources), fill));
                at += text.length;
            }
        }
        out.wrote(static_cast<std::size_t>(at - start));
    }

  private:
    HARNESS_AVX2_CODE static __m256i splat(unsigned char value) {
        return _mm256_set1_epi8(static_cast<char>(value));
    }
};

}  // namespace harness::utf8_engine
