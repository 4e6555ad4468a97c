// The byte index of a document: one pass over its bytes, with the widest vectors this processor
// runs, that marks where the plain runs of texts end and finds whether the document is
// well-formed UTF-8. The reader then skips a plain run by finding the next marked bit, and needs
// no UTF-8 checks of its own inside texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "support/utf8_path.hpp"

namespace json {

// The marks of 64 bytes of a document, byte i at bit i: its quotes, backslashes and control
// characters (00..1F), the bytes that end a plain run inside a text.
using BlockMarks = std::uint64_t;

// The marks of one document at a time, in memory kept for the next.
class ByteIndex {
  public:
    // Marks `document`'s bytes, along the fastest vector path or the given one (which must be
    // available); true when the document is well-formed UTF-8. Past the document's end every
    // byte is marked, up to one whole block past it.
    bool mark(std::string_view document);
    bool mark(std::string_view document, harness::Utf8Path path);

    const BlockMarks* blocks() const { return blocks_.get(); }

  private:
    std::unique_ptr<BlockMarks[]> blocks_;
    std::size_t capacity_ = 0;
};

namespace byte_index {

inline constexpr std::size_t block_size = 64;

// Marks the whole blocks of `size` bytes at `bytes`, then the padded copy of the rest (of
// `block_size` bytes, the rest followed by quotes), then one block of all marks; true when the
// bytes are well-formed UTF-8.
using MarkBlocks = bool (*)(const unsigned char* bytes, std::size_t size,
                            const unsigned char* padded_tail, BlockMarks* blocks);

// Each path's marking, defined by its own translation unit; a path that this platform does not
// build gives the sixteen-byte one.
MarkBlocks marking(harness::Utf8Path path);

extern const MarkBlocks portable16;
extern const MarkBlocks avx2;
extern const MarkBlocks avx512;

}  // namespace byte_index

}  // namespace json
