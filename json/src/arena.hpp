// The storage of one value tree: chunks that fill from both ends, elements and members (whole
// multiples of 8 bytes) from the front and text bytes from the back, so that neither needs
// padding. Nothing is freed before the arena is, or before it is emptied to hold the next tree.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace json {

class Arena {
  public:
    // `chunk_size`: the size of the chunks that small allocations share.
    explicit Arena(std::size_t chunk_size) : chunk_size_(chunk_size) {}

    // Room for `count` objects of type T, which are whole multiples of 8 bytes and need no more
    // than 8-byte alignment.
    template <class T>
    T* allocate_nodes(std::size_t count) {
        static_assert(sizeof(T) % 8 == 0 && alignof(T) <= 8);
        const std::size_t bytes = count * sizeof(T);
        if (static_cast<std::size_t>(back_ - front_) < bytes) {
            return static_cast<T*>(allocate_elsewhere(bytes, true));
        }
        std::byte* at = front_;
        front_ += bytes;
        return reinterpret_cast<T*>(at);
    }

    char* allocate_text(std::size_t bytes) {
        if (static_cast<std::size_t>(back_ - front_) < bytes) {
            return static_cast<char*>(allocate_elsewhere(bytes, false));
        }
        back_ -= bytes;
        return reinterpret_cast<char*>(back_);
    }

    // Forgets everything allocated, keeping the memory that held it for what is allocated next:
    // the chunks are handed out again in turn, and each block of its own to a request that fits
    // in it. Memory that the forgotten allocations did not use is freed.
    void empty();

  private:
    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size;
    };

    // The next chunk, or a block of its own for a request larger than a quarter chunk.
    void* allocate_elsewhere(std::size_t bytes, bool nodes);
    std::byte* block_for(std::size_t bytes);

    std::size_t chunk_size_;
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    // The chunks before this one are in use; the current chunk is the one before it.
    std::size_t next_chunk_ = 0;
    std::vector<Block> blocks_;
    // The blocks before this one are in use.
    std::size_t blocks_in_use_ = 0;
    std::byte* front_ = nullptr;
    std::byte* back_ = nullptr;
};

}  // namespace json
