// Text inside the JSON strings of the json report.
#pragma once

#include <string>
#include <string_view>

namespace harness {

// Appends `bytes` escaped byte by byte: quote, backslash and the control bytes 0x00-0x1F and 0x7F
// are escaped (\b \t \n \f \r, the others as \u00xx in lower-case hex); every other byte, those
// of non-ASCII characters included, is copied as it is.
void append_json_escaped(std::string& out, std::string_view bytes);

}  // namespace harness
