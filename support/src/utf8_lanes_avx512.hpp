// The UTF-8 engine's 64-byte vector layer: AVX-512 with its byte instructions (BW, VBMI, VBMI2),
// for x86-64 processors that have them. Only for the translation unit that builds the engine with
// it (utf8_path_avx512.cpp).
#pragma once

#include <immintrin.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "text_out.hpp"
#include "utf8_block_walk.hpp"

// The functions that use these instructions are compiled for them one by one, so that nothing else
// in the program is, and are only reached once `Avx512Lanes::available` has said yes.
#define HARNESS_AVX512_CODE [[gnu::target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi2,popcnt")]]

namespace harness::utf8_engine {

struct Avx512Lanes {
    static constexpr std::size_t width = 64;

    using Bytes = __m512i;
    // A set of lanes: a mask with lane i at bit i, which the comparisons give directly.
    using Set = __mmask64;

    static bool available() {
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
               __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    }

    HARNESS_AVX512_CODE static Bytes load(const unsigned char* at) {
        return _mm512_loadu_si512(at);
    }
    HARNESS_AVX512_CODE static Bytes zero() { return _mm512_setzero_si512(); }
    static Set none() { return 0; }

    HARNESS_AVX512_CODE static Set equal(Bytes bytes, unsigned char value) {
        return _mm512_cmpeq_epi8_mask(bytes, splat(value));
    }
    HARNESS_AVX512_CODE static Set at_least(Bytes bytes, unsigned char value) {
        return _mm512_cmpge_epu8_mask(bytes, splat(value));
    }
    // The lanes whose byte, read as a signed number, is below (above) `value` read as one.
    HARNESS_AVX512_CODE static Set signed_below(Bytes bytes, unsigned char value) {
        return _mm512_cmplt_epi8_mask(bytes, splat(value));
    }
    HARNESS_AVX512_CODE static Set signed_above(Bytes bytes, unsigned char value) {
        return _mm512_cmpgt_epi8_mask(bytes, splat(value));
    }
    // The bytes less `value` in the lanes of the set, as they are in the others.
    HARNESS_AVX512_CODE static Bytes subtract_where(Bytes bytes, Set lanes, unsigned char value) {
        return _mm512_mask_sub_epi8(bytes, lanes, bytes, splat(value));
    }

    // Lane i of the result holds the byte `distance` places before lane i of `current`, the first
    // ones from the end of `previous`. The byte shift works within 16-byte quarters, so each
    // quarter is shifted together with the quarter before it, moved into place by a shift of 64-bit
    // lanes.
    template <int distance>
    HARNESS_AVX512_CODE static Bytes earlier(Bytes previous, Bytes current) {
        const __m512i quarters_before = _mm512_maskz_alignr_epi64(0xFF, current, previous, 6);
        return _mm512_alignr_epi8(current, quarters_before, 16 - distance);
    }

    static Mask bits(Set lanes) { return lanes; }
    HARNESS_AVX512_CODE static Mask high_bits(Bytes bytes) { return _mm512_movepi8_mask(bytes); }

    // Writes a block's text: its lanes are spread sixteen at a time into 48 slots, three for each
    // lane; a kept byte's first slot holds it, a replaced byte's three hold U+FFFD in UTF-8, and
    // compressing away every other slot leaves the text.
    HARNESS_AVX512_CODE static void write_block(TextOut& out, const unsigned char* block, Mask kept,
                                                Mask replaced) {
        const __m512i bytes = load(block);
        const __m512i replacement = load(replacement_slots.data());
        // Each part's store writes a whole vector, past the slots it keeps.
        char* const start =
            out.room((parts - 1) * lanes_per_part * slots_per_lane + sizeof(__m512i));
        char* at = start;
        for (std::size_t part = 0; part < parts; ++part) {
            const std::size_t shift = part * lanes_per_part;
            const Mask kept_slots = _pdep_u64((kept >> shift) & 0xFFFF, first_slots);
            const Mask replaced_slots = _pdep_u64((replaced >> shift) & 0xFFFF, first_slots) * 7;
            const __m512i slots = _mm512_mask_permutexvar_epi8(
                replacement, ~replaced_slots, load(slot_sources[part].data()), bytes);
            _mm512_storeu_si512(at, _mm512_maskz_compress_epi8(kept_slots | replaced_slots, slots));
            at += std::popcount(kept_slots | replaced_slots);
        }
        out.wrote(static_cast<std::size_t>(at - start));
    }

  private:
    static constexpr std::size_t lanes_per_part = 16;
    static constexpr std::size_t parts = block_size / lanes_per_part;
    static constexpr std::size_t slots_per_lane = 3;
    // The first of each lane's three slots.
    static constexpr Mask first_slots = 0x0000'2492'4924'9249;

    // For each part of a block, the lane each slot comes from.
    static constexpr auto slot_sources = [] {
        std::array<std::array<unsigned char, block_size>, parts> sources{};
        for (std::size_t part = 0; part < parts; ++part) {
            for (std::size_t slot = 0; slot < lanes_per_part * slots_per_lane; ++slot) {
                sources[part][slot] =
                    static_cast<unsigned char>(part * lanes_per_part + slot / slots_per_lane);
            }
        }
        return sources;
    }();

    static constexpr auto replacement_slots = [] {
        constexpr unsigned char replacement[] = {0xEF, 0xBF, 0xBD};
        std::array<unsigned char, block_size> slots{};
        for (std::size_t slot = 0; slot < slots.size(); ++slot) {
            slots[slot] = replacement[slot % slots_per_lane];
        }
        return slots;
    }();

    HARNESS_AVX512_CODE static __m512i splat(unsigned char value) {
        return _mm512_set1_epi8(static_cast<char>(value));
    }
};

}  // namespace harness::utf8_engine
