// Text the Windows system hands over as UTF-16 (arguments, environment values), as UTF-8 bytes.
#pragma once

#include <string>
#include <string_view>

namespace harness {

// The UTF-8 form of the text. A surrogate without its partner, which no UTF-8 text can hold, is
// written as the three bytes its code point would take, so the result is not valid UTF-8 and the
// checks for valid text reject it as they reject such bytes elsewhere.
std::string utf8_of_system_text(std::wstring_view text);

}  // namespace harness
