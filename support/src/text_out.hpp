// Text written in pieces: runs appended whole, and rewritten bytes gathered in a buffer where they
// can be written with whole-vector stores past their end, reaching the text a bufferful at a time.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace harness {

class TextOut {
  public:
    // Room for the text's expected size is taken once; writing more still works.
    explicit TextOut(std::size_t expected) { text_.reserve(expected); }
    // The same, continuing a text begun elsewhere.
    TextOut(std::string begun, std::size_t expected) : text_(std::move(begun)) {
        text_.reserve(expected);
    }

    // Where `count` bytes can be written, `count` including what the stores write past the bytes
    // that count.
    char* room(std::size_t count) {
        if (used_ + count > sizeof buffer_) {
            flush();
        }
        return buffer_ + used_;
    }
    // Keeps `count` bytes written at `room`.
    void wrote(std::size_t count) { used_ += count; }
    void append(const unsigned char* bytes, std::size_t count) {
        flush();
        text_.append(reinterpret_cast<const char*>(bytes), count);
    }
    std::string done() && {
        flush();
        return std::move(text_);
    }

  private:
    void flush() {
        text_.append(buffer_, used_);
        used_ = 0;
    }

    std::string text_;
    char buffer_[4096];
    std::size_t used_ = 0;
};

}  // namespace harness
