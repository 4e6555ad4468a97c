// Text made from bytes that may not be UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "support/utf8_path.hpp"

namespace harness {

// The bytes as UTF-8 text: well-formed sequences stay unchanged, and each ill-formed place's
// maximal subpart becomes one U+FFFD REPLACEMENT CHARACTER.
std::string lossy_text(std::string_view bytes);

// The same along a given path, which must be available.
std::string lossy_text(std::string_view bytes, Utf8Path path);

}  // namespace harness
