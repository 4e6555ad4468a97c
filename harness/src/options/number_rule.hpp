// The number rule shared by numeric option values and numeric environment values: an optional
// "+" followed by one or more decimal digits, with a value that fits in an unsigned 64-bit integer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/expected.hpp"

namespace harness {

// The value of `text`, or the reason it breaks the rule, worded for use inside option messages.
// The digits are read from left to right and the first problem met is the reason, so a value that
// overflows before a stray character is reported as too large.
Expected<std::uint64_t, std::string> parse_number(std::string_view text);

}  // namespace harness
