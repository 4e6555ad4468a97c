// UTF-8 classified sixteen bytes at a time, for the lossy decoding and the validity check.
//
// Every byte has one of three roles: kept (ASCII, or part of a well-formed sequence), replaced (it
// begins an ill-formed place, whose maximal subpart becomes one U+FFFD) or dropped (a later byte
// of such a maximal subpart). A byte's role depends only on the three bytes before it and the
// three after it: a continuation byte (80..BF) belongs to the nearest byte before it that is not
// one, when that byte's sequence reaches it, and begins an ill-formed place of its own otherwise;
// every other byte begins a sequence. So the roles of a block are computed for all its bytes side
// by side, and what the last three bytes of a block reach into the next is carried over.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace harness::utf8_blocks {

inline constexpr std::size_t block_size = 16;
// How far past a block the classification reads: the rest of a sequence begun in its last byte.
inline constexpr std::size_t lookahead = 3;

// Sixteen bytes, operated on lane by lane; a comparison yields 0xFF in the lanes where it holds.
using Lanes = unsigned char __attribute__((vector_size(block_size)));

inline Lanes load(const unsigned char* at) {
    Lanes lanes;
    std::memcpy(&lanes, at, sizeof lanes);
    return lanes;
}

inline Lanes splat(unsigned char value) {
    return Lanes{} + value;
}

// Lanes holding 0xFF where `lanes` is within [low, high], 0 elsewhere.
inline Lanes within(Lanes lanes, unsigned char low, unsigned char high) {
    return reinterpret_cast<Lanes>((lanes >= low) & (lanes <= high));
}

inline Lanes equal(Lanes lanes, unsigned char value) {
    return reinterpret_cast<Lanes>(lanes == value);
}

inline bool any(Lanes lanes) {
    std::uint64_t halves[2];
    std::memcpy(halves, &lanes, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// True when none of the bytes has its high bit set.
inline bool all_ascii(const unsigned char* at) {
    return !any(load(at) & splat(0x80));
}

// The lanes of `current` moved `distance` places later, the first ones coming from the end of
// `previous`: lane i holds the value of the byte `distance` places before lane i. The move is done
// on the two 64-bit halves, each shifted and topped up from the half before it.
template <int distance>
Lanes earlier(Lanes previous, Lanes current) {
    using Halves = std::uint64_t __attribute__((vector_size(block_size)));
    constexpr int bits = 8 * distance;
    const auto now = reinterpret_cast<Halves>(current);
    const Halves before = __builtin_shufflevector(reinterpret_cast<Halves>(previous), now, 1, 2);
    if constexpr (std::endian::native == std::endian::little) {
        return reinterpret_cast<Lanes>((now << bits) | (before >> (64 - bits)));
    } else {
        return reinterpret_cast<Lanes>((now >> bits) | (before << (64 - bits)));
    }
}

// The roles of a block's bytes as lane masks; the bytes in neither are replaced.
struct Roles {
    Lanes kept;
    Lanes dropped;

    bool all_kept() const { return !any(~kept); }
};

class Classifier {
  public:
    // The roles of the block at `at`, reading `lookahead` bytes past it; the block before it must
    // have been the last one classified, or all ASCII after a `restart`.
    Roles classify(const unsigned char* at) {
        const Lanes first = load(at);
        const Lanes second = load(at + 1);
        const Lanes third = load(at + 2);
        const Lanes fourth = load(at + 3);

        // How many continuation bytes a lead byte asks for, as three nested masks, and the range
        // its second byte must be in (narrower after E0, ED, F0 and F4, which excludes overlong
        // forms, surrogates and values beyond U+10FFFF).
        const Lanes needs_one = within(first, 0xC2, 0xF4);
        const Lanes needs_two = within(first, 0xE0, 0xF4);
        const Lanes needs_three = within(first, 0xF0, 0xF4);
        const Lanes low =
            splat(0x80) + (equal(first, 0xE0) & splat(0x20)) + (equal(first, 0xF0) & splat(0x10));
        const Lanes high =
            splat(0xBF) - (equal(first, 0xED) & splat(0x20)) - (equal(first, 0xF4) & splat(0x30));
        const Lanes second_fits = reinterpret_cast<Lanes>((second >= low) & (second <= high));
        const Lanes third_continues = within(third, 0x80, 0xBF);
        const Lanes fourth_continues = within(fourth, 0x80, 0xBF);

        // How far the sequence begun at each lead byte reaches: through its second, third and
        // fourth byte; it is well-formed when it reaches as far as its lead byte asks.
        const Lanes reaches_one = needs_one & second_fits;
        const Lanes reaches_two = needs_two & reaches_one & third_continues;
        const Lanes reaches_three = needs_three & reaches_two & fourth_continues;
        const Lanes well_formed =
            reaches_one & (~needs_two | reaches_two) & (~needs_three | reaches_three);
        const Lanes ascii = reinterpret_cast<Lanes>(first < 0x80);

        // Coded per lead byte: 1, 2 or 3 bytes reached in a well-formed sequence; 5, 6 or 7 in
        // the maximal subpart of an ill-formed one.
        const Lanes reach = (reaches_one & splat(1)) + (reaches_two & splat(1)) +
                            (reaches_three & splat(1)) + (~well_formed & reaches_one & splat(4));
        const Lanes one_before = earlier<1>(reach_, reach);
        const Lanes two_before = earlier<2>(reach_, reach);
        const Lanes three_before = earlier<3>(reach_, reach);
        reach_ = reach;

        const Lanes reached_in_well_formed =
            within(one_before, 1, 3) | within(two_before, 2, 3) | equal(three_before, 3);
        const Lanes reached_in_ill_formed =
            within(one_before, 5, 7) | within(two_before, 6, 7) | equal(three_before, 7);
        return {ascii | well_formed | reached_in_well_formed, reached_in_ill_formed};
    }

    // Forgets the carried reach, for a block that follows bytes that reach into nothing.
    void restart() { reach_ = Lanes{}; }

  private:
    // What the previous block's lead bytes reach, as coded in `classify`.
    Lanes reach_{};
};

// A byte string visited block by block from its start. The last blocks, which would read past
// the string's end, are read from a copy padded with zero bytes: ASCII, so they end whatever
// sequence is still open, as the string's end does.
class BlockWalk {
  public:
    explicit BlockWalk(std::string_view bytes)
        : bytes_(reinterpret_cast<const unsigned char*>(bytes.data())),
          size_(bytes.size()),
          padded_from_(size_ < block_size + lookahead
                           ? 0
                           : (size_ - block_size - lookahead) / block_size * block_size +
                                 block_size) {
        if (size_ > padded_from_) {
            std::memcpy(padded_, bytes_ + padded_from_, size_ - padded_from_);
        }
    }

    bool done() const { return offset_ >= size_; }
    std::size_t offset() const { return offset_; }
    // Where the string's bytes from the offset on can be read: a block and its lookahead.
    const unsigned char* block() const {
        return offset_ < padded_from_ ? bytes_ + offset_ : padded_ + (offset_ - padded_from_);
    }
    // How many of the block's bytes are the string's.
    std::size_t count() const { return std::min(block_size, size_ - offset_); }
    const unsigned char* bytes() const { return bytes_; }
    // True when the next four blocks are all in the string and all ASCII.
    bool ascii_ahead() const {
        if (size_ - offset_ < 4 * block_size) {
            return false;
        }
        const unsigned char* at = bytes_ + offset_;
        return !any((load(at) | load(at + 16) | load(at + 32) | load(at + 48)) & splat(0x80));
    }
    void advance(std::size_t blocks = 1) { offset_ += blocks * block_size; }

  private:
    const unsigned char* bytes_;
    std::size_t size_;
    // Blocks from here on are read from `padded_`: those within `block_size + lookahead` bytes of
    // the end, at most two.
    std::size_t padded_from_;
    unsigned char padded_[3 * block_size] = {};
    std::size_t offset_ = 0;
};

// Advances over blocks whose bytes are all kept, and gives the roles of the block it stops at, or
// nothing at the string's end.
inline std::optional<Roles> skip_kept(BlockWalk& walk, Classifier& classifier) {
    while (!walk.done()) {
        if (walk.ascii_ahead()) {
            walk.advance(4);
            classifier.restart();
            continue;
        }
        const Roles roles = classifier.classify(walk.block());
        if (!roles.all_kept()) {
            return roles;
        }
        walk.advance();
    }
    return std::nullopt;
}

}  // namespace harness::utf8_blocks
