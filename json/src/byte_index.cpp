/*
 * Sizes the mark storage, then runs the chosen path's marking over a document and a padded copy of
 * its last partial block.
 */
#include "byte_index.hpp"

#include <algorithm>
#include <cstring>

namespace json {

bool ByteIndex::mark(std::string_view document) {
    return mark(document, harness::fastest_utf8_path());
}

bool ByteIndex::mark(std::string_view document, harness::Utf8Path path) {
    using byte_index::block_size;
    // The whole blocks, the padded rest and the block of all marks.
    const std::size_t count = document.size() / block_size + 2;
    // Growing drops the old marks uncopied, since marking writes all `count` entries anew.
    if (capacity_ < count) {
        blocks_ = std::make_unique_for_overwrite<BlockMarks[]>(count);
        capacity_ = count;
    }
    const std::size_t whole = document.size() / block_size * block_size;
    unsigned char tail[block_size];
    // A 130-byte document puts 2 bytes before 62 of these quotes; a multiple of 64 leaves quotes
    // alone.
    std::fill(std::begin(tail), std::end(tail), static_cast<unsigned char>('"'));
    std::memcpy(tail, document.data() + whole, document.size() - whole);
    return byte_index::marking(path)(reinterpret_cast<const unsigned char*>(document.data()),
                                     document.size(), tail, blocks_.get());
}

}  // namespace json
