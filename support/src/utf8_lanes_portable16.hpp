// The UTF-8 engine's sixteen-byte vector layer, in the compilers' portable vector arithmetic: on
// x86-64 it compiles to SSE2, which every processor of the architecture has, and elsewhere to the
// processor's own sixteen-byte vectors (NEON, for one). It needs no byte lookups, which SSE2 lacks.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text_out.hpp"
#include "utf8_block_walk.hpp"

namespace harness::utf8_engine {

// The lanes' high bits gathered into the low sixteen bits of a word, lane i at bit i, for a vector
// whose lanes are each 0 or 0xFF: in each eight-byte half, a multiplication moves the bit of byte
// i to bit 56 + i, where no other product lands.
inline std::uint64_t gathered_high_bits(const unsigned char (&lanes)[16]) {
    std::uint64_t bits = 0;
    for (std::size_t half = 0; half < 2; ++half) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            word |= std::uint64_t{lanes[8 * half + i]} << (8 * i);
        }
        bits |= (((word >> 7) & 0x0101'0101'0101'0101) * 0x0102'0408'1020'4080 >> 56) << (8 * half);
    }
    return bits;
}

struct Portable16Lanes {
    static constexpr std::size_t width = 16;

    using Bytes = unsigned char __attribute__((vector_size(width)));
    // A set of lanes: 0xFF in its lanes, 0 in the others.
    using Set = signed char __attribute__((vector_size(width)));

    static bool available() { return true; }

    static Bytes load(const unsigned char* at) {
        Bytes bytes;
        std::memcpy(&bytes, at, sizeof bytes);
        return bytes;
    }
    static Bytes zero() { return Bytes{}; }
    static Set none() { return Set{}; }

    static Set equal(Bytes bytes, unsigned char value) {
        return reinterpret_cast<Set>(bytes == value);
    }
    static Set at_least(Bytes bytes, unsigned char value) {
        return reinterpret_cast<Set>(bytes >= value);
    }
    // The lanes whose byte, read as a signed number, is below `value` read as one.
    static Set signed_below(Bytes bytes, unsigned char value) {
        return reinterpret_cast<Set>(signed_lanes(bytes) < static_cast<signed char>(value));
    }
    // The bytes less `value` in the lanes of the set, as they are in the others.
    static Bytes subtract_where(Bytes bytes, Set lanes, unsigned char value) {
        return bytes - (reinterpret_cast<Bytes>(lanes) & value);
    }

    // Lane i of the result holds the byte `distance` places before lane i of `current`, the first
    // ones from the end of `previous`. The move is done on the two 64-bit halves, each shifted and
    // topped up from the half before it, which compilers turn into the processor's own shifts.
    template <int distance>
    static Bytes earlier(Bytes previous, Bytes current) {
        using Halves = std::uint64_t __attribute__((vector_size(width)));
        constexpr int bits = 8 * distance;
        const auto now = reinterpret_cast<Halves>(current);
        const Halves before =
            __builtin_shufflevector(reinterpret_cast<Halves>(previous), now, 1, 2);
        if constexpr (std::endian::native == std::endian::little) {
            return reinterpret_cast<Bytes>((now << bits) | (before >> (64 - bits)));
        } else {
            return reinterpret_cast<Bytes>((now >> bits) | (before << (64 - bits)));
        }
    }

    // The lanes of a set as the low sixteen bits of a mask, lane i at bit i.
    static Mask bits(Set lanes) {
#if defined(__SSE2__)
        return static_cast<std::uint16_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(lanes)));
#else
        unsigned char bytes[width];
        std::memcpy(bytes, &lanes, width);
        return gathered_high_bits(bytes);
#endif
    }
    static Mask high_bits(Bytes bytes) {
        return bits(reinterpret_cast<Set>(bytes));
    }

    // True when the `count` bytes at `at`, a multiple of the width, are all ASCII.
    static bool all_ascii(const unsigned char* at, std::size_t count) {
        Bytes any = load(at);
        for (std::size_t lane = width; lane < count; lane += width) {
            any |= load(at + lane);
        }
        return high_bits(any) == 0;
    }

    // Writes a block's text: its kept bytes as they are and a U+FFFD for each replaced one. The
    // lanes that are not kept are visited one by one, each after the run of kept bytes before it,
    // which is copied sixteen bytes at a time, past its end (from a copy of the block with room
    // for that).
    static void write_block(TextOut& out, const unsigned char* at_block, Mask kept, Mask replaced) {
        constexpr unsigned char replacement[4] = {0xEF, 0xBF, 0xBD, 0};
        unsigned char block[block_size + width] = {};
        std::memcpy(block, at_block, block_size);
        char* const start = out.room(block_text_room);
        char* at = start;
        std::size_t run_start = 0;
        // The first sixteen bytes are copied whatever the run's length, without a branch that
        // random roles would make hard to predict.
        const auto copy_run = [&](std::size_t run_end) {
            std::memcpy(at, block + run_start, width);
            for (std::size_t lane = run_start + width; lane < run_end; lane += width) {
                std::memcpy(at + (lane - run_start), block + lane, width);
            }
            at += run_end - run_start;
        };
        // The lanes past the string's end are in neither mask, so the last run ends where the
        // highest kept or replaced lane does.
        const std::size_t end =
            block_size - static_cast<std::size_t>(std::countl_zero(kept | replaced));
        for (Mask others = ~kept & ((end == block_size ? 0 : Mask{1} << end) - 1); others != 0;
             others &= others - 1) {
            const std::size_t lane = static_cast<std::size_t>(std::countr_zero(others));
            copy_run(lane);
            std::memcpy(at, replacement, sizeof replacement);
            at += 3 * ((replaced >> lane) & 1);
            run_start = lane + 1;
        }
        copy_run(end);
        out.wrote(static_cast<std::size_t>(at - start));
    }

  private:
    using SignedBytes = signed char __attribute__((vector_size(width)));

    static SignedBytes signed_lanes(Bytes bytes) {
        return reinterpret_cast<SignedBytes>(bytes);
    }
};

}  // namespace harness::utf8_engine
