#pragma once

#include <cstddef>
#include <string_view>

namespace ferrule {

// Length of the well-formed UTF-8 sequence starting at `text[i]` (a lead byte of 0x80 or more),
// or 0 when the bytes there do not form one.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i);

}  // namespace ferrule
