// How the system message of a Windows error code is formed from the system's answer.
#pragma once

#include <string>
#include <string_view>

namespace harness {

// The message for `code` when the system's lookup gave `text` (trailing white space removed),
// or, when it gave nothing (`text` empty), failed with `lookup_error`.
std::string system_message_from(int code, std::wstring_view text, unsigned long lookup_error);

}  // namespace harness
