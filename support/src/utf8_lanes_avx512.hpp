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
    // The lanes whose byte, read as a signed number, is below `value` read as one.
    HARNESS_AVX512_CODE static Set signed_below(Bytes bytes, unsigned char value) {
        return _mm512_cmplt_epi8_mask(bytes, splat(value));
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

    // True when the `count` bytes at `at`, a multiple of 32, are all ASCII. Read 32 bytes at a
    // time: of a string's bytes read in place, most 64-byte reads would straddle two cache lines,
    // which makes this scan, with nothing else to do, measurably slower.
    HARNESS_AVX512_CODE static bool all_ascii(const unsigned char* at, std::size_t count) {
        __m256i any = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        for (std::size_t lane = 32; lane < count; lane += 32) {
            any = _mm256_or_si256(any,
                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + lane)));
        }
        return _mm256_movemask_epi8(any) == 0;
    }

    // Writes a block's text: its lanes are spread into 192 slots, three for each lane, in three
    // vectors; a kept byte's first slot holds it, a replaced byte's three hold U+FFFD in UTF-8,
    // and compressing away every other slot leaves the text.
    HARNESS_AVX512_CODE static void write_block(TextOut& out, const unsigned char* block, Mask kept,
                                                Mask replaced) {
        const __m512i bytes = load(block);
        // Each vector's store writes all of it, past the slots it keeps.
        char* const start = out.room(block_text_room);
        char* at = start;
        // What the slots of a lane replaced at the end of a vector leave for the next.
        Mask carried = 0;
        for (std::size_t part = 0; part < slot_vectors.size(); ++part) {
            const SlotVector& slots = slot_vectors[part];
            const Mask lanes = (Mask{1} << slots.lanes) - 1;
            const Mask kept_slots =
                _pdep_u64((kept >> slots.first_lane) & lanes, slots.first_slots);
            const Mask replaced_firsts =
                _pdep_u64((replaced >> slots.first_lane) & lanes, slots.first_slots);
            const Mask replaced_slots = replaced_firsts * 7 | carried;
            carried = (replaced_firsts >> 62) * 7 >> 2;
            const __m512i text = _mm512_mask_permutexvar_epi8(
                load(slots.replacement.data()), ~replaced_slots, load(slots.sources.data()), bytes);
            _mm512_storeu_si512(at, _mm512_maskz_compress_epi8(kept_slots | replaced_slots, text));
            at += std::popcount(kept_slots | replaced_slots);
        }
        out.wrote(static_cast<std::size_t>(at - start));
    }

  private:
    static constexpr std::size_t slots_per_lane = 3;

    // The slots of one vector: the lane each comes from, the byte of U+FFFD it holds for a
    // replaced lane, and which lanes begin their slots in it.
    struct SlotVector {
        std::array<unsigned char, block_size> sources;
        std::array<unsigned char, block_size> replacement;
        std::size_t first_lane;
        std::size_t lanes;
        Mask first_slots;
    };

    static constexpr auto slot_vectors = [] {
        constexpr unsigned char replacement[] = {0xEF, 0xBF, 0xBD};
        std::array<SlotVector, slots_per_lane> vectors{};
        for (std::size_t part = 0; part < vectors.size(); ++part) {
            SlotVector& vector = vectors[part];
            vector.first_lane = (part * block_size + slots_per_lane - 1) / slots_per_lane;
            for (std::size_t place = 0; place < block_size; ++place) {
                const std::size_t slot = part * block_size + place;
                vector.sources[place] = static_cast<unsigned char>(slot / slots_per_lane);
                vector.replacement[place] = replacement[slot % slots_per_lane];
                if (slot % slots_per_lane == 0) {
                    vector.first_slots |= Mask{1} << place;
                    ++vector.lanes;
                }
            }
        }
        return vectors;
    }();

    // The empty statement hides the value from the compiler, which would otherwise build the
    // constant again where it is used, in every pass of a loop, rather than keep it in one of the
    // 32 vector registers.
    HARNESS_AVX512_CODE static __m512i splat(unsigned char value) {
        __m512i bytes = _mm512_set1_epi8(static_cast<char>(value));
        asm("" : "+v"(bytes));
        return bytes;
    }
};

}  // namespace harness::utf8_engine
