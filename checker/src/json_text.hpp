#pragma once

#include <string>
#include <string_view>

namespace ferrule {

// Writes `text` as a JSON string, quotes included. Quotes and backslashes are escaped, control
// characters (U+0000 to U+001F and U+007F) become \u00XX, and every byte that is not part of a
// well-formed UTF-8 sequence is replaced by U+FFFD, so any byte string gives valid JSON.
std::string json_string(std::string_view text);

// Appends json_string(text) to `out`.
void append_json_string(std::string& out, std::string_view text);

}  // namespace ferrule
