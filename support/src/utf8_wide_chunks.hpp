// The wide UTF-8 path's view of a byte string: chunks of sixty-four bytes read as vectors, their
// lanes as the bits of a mask. Only for the wide path's own files, built for x86-64.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// The functions that use the wide instructions are compiled for them one by one, so that nothing
// else in the program is, and are only reached after `available` has said yes.
#define HARNESS_WIDE_CODE [[gnu::target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi2,popcnt")]]

namespace harness::utf8_wide {

inline constexpr std::size_t chunk = 64;
// How far past a chunk the classification reads: the rest of a sequence begun in its last byte.
inline constexpr std::size_t lookahead = 3;
// Chunks skipped at once when they are all ASCII.
inline constexpr std::size_t ascii_stride = 4 * chunk;

using Mask = std::uint64_t;

// How far before a chunk the well-formedness check reads: the earlier bytes of a sequence that
// ends in its first byte.
inline constexpr std::size_t lookbehind = 3;

// A byte string visited chunk by chunk. The chunks whose reads would pass the string's start or
// end are read from copies padded with zero bytes: ASCII, so that they end whatever sequence is
// still open, as the string's end does, and begin none, as its start does not.
class ChunkWalk {
  public:
    explicit ChunkWalk(std::string_view bytes)
        : bytes_(reinterpret_cast<const unsigned char*>(bytes.data())),
          size_(bytes.size()),
          padded_from_(
              size_ < chunk + lookahead ? 0 : (size_ - chunk - lookahead) / chunk * chunk + chunk) {
        if (padded_from_ > 0) {
            std::memcpy(head_ + lookbehind, bytes_, chunk);
            std::memcpy(tail_, bytes_ + padded_from_ - lookbehind,
                        size_ - padded_from_ + lookbehind);
        } else {
            std::memcpy(tail_ + lookbehind, bytes_, size_);
        }
    }

    std::size_t size() const { return size_; }
    const unsigned char* bytes() const { return bytes_; }
    // Where the chunk at `offset` and its lookahead can be read.
    const unsigned char* chunk_at(std::size_t offset) const {
        return offset < padded_from_ ? bytes_ + offset
                                     : tail_ + lookbehind + (offset - padded_from_);
    }
    // Where the chunk at `offset` can be read from its lookbehind on.
    const unsigned char* window_at(std::size_t offset) const {
        if (offset >= padded_from_) {
            return tail_ + (offset - padded_from_);
        }
        return offset == 0 ? head_ : bytes_ + offset - lookbehind;
    }
    // The lanes of the chunk at `offset` that hold the string's bytes.
    Mask lanes(std::size_t offset) const {
        const std::size_t count = size_ - offset;
        return count >= chunk ? ~Mask{0} : (Mask{1} << count) - 1;
    }
    // True when `ascii_stride` bytes from `offset` on can be read in place.
    bool stride_in_place(std::size_t offset) const { return offset + ascii_stride <= padded_from_; }
    // True when no sequence is left open at the string's end.
    bool ends_closed() const {
        const auto byte_before_end = [&](std::size_t distance) -> unsigned {
            return size_ >= distance ? bytes_[size_ - distance] : 0;
        };
        return byte_before_end(1) < 0xC0 && byte_before_end(2) < 0xE0 && byte_before_end(3) < 0xF0;
    }

  private:
    const unsigned char* bytes_;
    std::size_t size_;
    // Chunks from here on are read from `tail_`: those within `chunk + lookahead` bytes of the
    // end, at most two.
    std::size_t padded_from_;
    // The first chunk with its lookbehind, when it is read in place.
    unsigned char head_[lookbehind + chunk] = {};
    // The chunks from `padded_from_` on, with their lookbehind.
    unsigned char tail_[lookbehind + 3 * chunk] = {};
};

HARNESS_WIDE_CODE inline __m512i load(const unsigned char* at) {
    return _mm512_loadu_si512(at);
}

HARNESS_WIDE_CODE inline __m512i splat(unsigned char value) {
    return _mm512_set1_epi8(static_cast<char>(value));
}

// True when the `ascii_stride` bytes at `at` are all ASCII.
HARNESS_WIDE_CODE inline bool stride_is_ascii(const unsigned char* at) {
    const __m512i any =
        _mm512_or_si512(_mm512_or_si512(load(at), load(at + chunk)),
                        _mm512_or_si512(load(at + 2 * chunk), load(at + 3 * chunk)));
    return _mm512_movepi8_mask(any) == 0;
}

}  // namespace harness::utf8_wide
