// Trimming of Unicode White_Space.
#pragma once

#include <string_view>

namespace harness {

// The text without its trailing Unicode White_Space characters (line ends included).
std::string_view trim_end_white_space(std::string_view text);

}  // namespace harness
