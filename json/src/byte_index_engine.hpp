// The byte index's marking, written once over the UTF-8 engine's vector layer and built for each
// vector width (byte_index_portable16.cpp, byte_index_avx2.cpp, byte_index_avx512.cpp). A block's
// 64 bytes are compared vector by vector, and each comparison becomes a part of a 64-bit mask; the
// UTF-8 check is the engine's own (`out_of_place`), skipped where a vector and the one before it
// are all ASCII.
//
// Each path's translation unit defines HARNESS_UTF8_ENGINE_CODE (the attribute that compiles the
// functions for its instructions) and includes its layer before this header.
#pragma once

#include "byte_index.hpp"
#include "utf8_engine.hpp"

namespace json::byte_index {
namespace {

using harness::utf8_engine::Mask;

template <typename Lanes>
struct Marker {
    using Bytes = typename Lanes::Bytes;
    using Set = typename Lanes::Set;

    // The marks of the block at `at`; adds the places that are out of place as UTF-8 to
    // `flaws`. `previous` holds the vector before the block and receives the block's last.
    [[gnu::always_inline]] HARNESS_UTF8_ENGINE_CODE static BlockMarks block(const unsigned char* at,
                                                                            Bytes& previous,
                                                                            Set& flaws) {
        Mask text_ends = 0;
        for (std::size_t lane = 0; lane < block_size; lane += Lanes::width) {
            const Bytes bytes = Lanes::load(at + lane);
            const Mask high = Lanes::high_bits(bytes);
            // Read as signed, the bytes below 0x20 are the control characters and the bytes
            // from 0x80 on.
            const Set ends = Lanes::signed_below(bytes, 0x20) | Lanes::equal(bytes, '"') |
                             Lanes::equal(bytes, '\\');
            text_ends |= (Lanes::bits(ends) & ~high) << lane;
            if ((high | Lanes::high_bits(previous)) != 0) {
                flaws = flaws | harness::utf8_engine::out_of_place<Lanes>(previous, bytes);
            }
            previous = bytes;
        }
        return text_ends;
    }

    HARNESS_UTF8_ENGINE_CODE static bool mark(const unsigned char* bytes, std::size_t size,
                                              const unsigned char* padded_tail,
                                              BlockMarks* blocks) {
        Bytes previous = Lanes::zero();
        Set flaws = Lanes::none();
        const std::size_t whole = size / block_size;
        for (std::size_t i = 0; i < whole; ++i) {
            blocks[i] = block(bytes + i * block_size, previous, flaws);
        }
        // The padding's quotes end a sequence left open as the document's end does.
        blocks[whole] = block(padded_tail, previous, flaws);
        blocks[whole + 1] = ~Mask{0};
        return Lanes::bits(flaws) == 0;
    }
};

}  // namespace
}  // namespace json::byte_index
