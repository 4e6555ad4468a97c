// Text written in pieces straight into its string, with whole-vector stores that may write past the
// bytes that count. The string is lengthened a stretch at a time ahead of the writes, with zero
// bytes, which the processor stores a whole cache line at a time without reading the memory first,
// and cut to what was written at the end. Writing into the string as the text is made lets the
// stores reach memory while the next bytes are being worked out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

namespace harness {

class TextOut {
  public:
    // Continues `begun`; room for `expected` bytes in all is taken once (writing more still works).
    TextOut(std::string begun, std::size_t expected)
        : text_(std::move(begun)), used_(text_.size()) {
        text_.reserve(expected);
    }

    // Where `count` bytes can be written, `count` including what the stores write past the bytes
    // that count.
    char* room(std::size_t count) {
        if (used_ + count > text_.size()) {
            lengthen(used_ + count);
        }
        return text_.data() + used_;
    }
    // Keeps `count` bytes written at `room`.
    void wrote(std::size_t count) { used_ += count; }
    void append(const unsigned char* bytes, std::size_t count) {
        text_.resize(used_);
        text_.append(reinterpret_cast<const char*>(bytes), count);
        used_ = text_.size();
    }
    std::string done() && {
        text_.resize(used_);
        return std::move(text_);
    }

  private:
    static constexpr std::size_t stretch = 16 * 1024;

    // Lengthens the string to at least `size`: by a stretch, as far as the room taken allows.
    void lengthen(std::size_t size) {
        text_.resize(std::max(size, std::min(text_.size() + stretch, text_.capacity())));
    }

    std::string text_;
    // How many bytes of the string are text.
    std::size_t used_;
};

}  // namespace harness
