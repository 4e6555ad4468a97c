#include "arena.hpp"

#include <utility>

namespace json {

void* Arena::allocate_elsewhere(std::size_t bytes, bool nodes) {
    if (bytes > chunk_size_ / 4) {
        return block_for(bytes);
    }
    // The rest of the current chunk is left unused.
    if (next_chunk_ == chunks_.size()) {
        chunks_.push_back(std::make_unique_for_overwrite<std::byte[]>(chunk_size_));
    }
    front_ = chunks_[next_chunk_++].get();
    back_ = front_ + chunk_size_;
    if (nodes) {
        front_ += bytes;
        return front_ - bytes;
    }
    back_ -= bytes;
    return back_;
}

// A kept block that fits is moved among those in use; else a new one is made.
std::byte* Arena::block_for(std::size_t bytes) {
    for (std::size_t i = blocks_in_use_; i < blocks_.size(); ++i) {
        if (blocks_[i].size >= bytes) {
            std::swap(blocks_[i], blocks_[blocks_in_use_]);
            return blocks_[blocks_in_use_++].bytes.get();
        }
    }
    blocks_.push_back({std::make_unique_for_overwrite<std::byte[]>(bytes), bytes});
    std::swap(blocks_.back(), blocks_[blocks_in_use_]);
    return blocks_[blocks_in_use_++].bytes.get();
}

void Arena::empty() {
    // What the tree just forgotten did not use is given back, so that an arena keeps no more than
    // its largest two trees in a row needed.
    chunks_.resize(next_chunk_);
    blocks_.resize(blocks_in_use_);
    next_chunk_ = 0;
    blocks_in_use_ = 0;
    front_ = nullptr;
    back_ = nullptr;
}

}  // namespace json
