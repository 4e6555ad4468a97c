// UTF-8 decoding one sequence at a time, with the ill-formed places measured as maximal subparts:
// the longest run of bytes at a place that could still begin a well-formed sequence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace harness {

inline constexpr char32_t replacement_character = U'\uFFFD';

// One decoding step at the start of a byte sequence.
struct Utf8Step {
    // The scalar value of a well-formed sequence; U+FFFD for an ill-formed place.
    char32_t scalar;
    // The sequence's length, or the ill-formed place's maximal subpart (at least 1 byte).
    std::size_t length;
    bool well_formed;
};

// Decodes the sequence at the start of `bytes`, which must not be empty.
Utf8Step decode_utf8(std::string_view bytes);

// Appends the UTF-8 encoding of a scalar value.
void append_utf8(std::string& out, char32_t scalar);

// True when the bytes are well-formed UTF-8 throughout.
bool is_valid_utf8(std::string_view bytes);

}  // namespace harness
