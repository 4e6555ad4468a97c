#include "arena.hpp"

namespace json {

void* Arena::allocate_elsewhere(std::size_t bytes, bool nodes) {
    if (bytes > chunk_size_ / 4) {
        return blocks_.emplace_back(std::make_unique_for_overwrite<std::byte[]>(bytes)).get();
    }
    // The rest of the current chunk is left unused.
    front_ = blocks_.emplace_back(std::make_unique_for_overwrite<std::byte[]>(chunk_size_)).get();
    back_ = front_ + chunk_size_;
    if (nodes) {
        front_ += bytes;
        return front_ - bytes;
    }
    back_ -= bytes;
    return back_;
}

}  // namespace json
