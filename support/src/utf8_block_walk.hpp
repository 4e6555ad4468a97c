// A byte string seen as blocks of sixty-four bytes, the unit the UTF-8 engine classifies whatever
// its vector width: one bit of a 64-bit mask per byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace harness::utf8_engine {

inline constexpr std::size_t block_size = 64;

using Mask = std::uint64_t;

// The room a layer's `write_block` asks for: a block's text is at most three bytes a byte, and its
// stores may write up to sixteen bytes past that.
inline constexpr std::size_t block_text_room = 3 * block_size + 16;

// The blocks are read in place, except the last one when the string ends within it: that one is
// read from a copy padded with zero bytes, which are ASCII, so they end whatever sequence is still
// open, as the string's end does.
class BlockWalk {
  public:
    explicit BlockWalk(std::string_view bytes)
        : bytes_(reinterpret_cast<const unsigned char*>(bytes.data())),
          size_(bytes.size()),
          padded_from_(size_ / block_size * block_size) {
        if (size_ > padded_from_) {
            std::memcpy(tail_, bytes_ + padded_from_, size_ - padded_from_);
        }
    }

    BlockWalk(const BlockWalk&) = delete;
    BlockWalk& operator=(const BlockWalk&) = delete;

    std::size_t size() const { return size_; }
    const unsigned char* bytes() const { return bytes_; }
    // Where the block at `offset`, which must be before the end, can be read.
    const unsigned char* block(std::size_t offset) const {
        return offset < padded_from_ ? bytes_ + offset : tail_;
    }
    // The lanes of the block at `offset` that hold the string's bytes.
    Mask lanes(std::size_t offset) const {
        const std::size_t count = size_ - offset;
        return count >= block_size ? ~Mask{0} : (Mask{1} << count) - 1;
    }
    // True when the `count` bytes from `offset` on are all in the string.
    bool in_place(std::size_t offset, std::size_t count) const {
        return offset + count <= padded_from_;
    }

  private:
    const unsigned char* bytes_;
    std::size_t size_;
    // The offset of the first block that does not lie wholly in the string.
    std::size_t padded_from_;
    unsigned char tail_[block_size] = {};
};

}  // namespace harness::utf8_engine
