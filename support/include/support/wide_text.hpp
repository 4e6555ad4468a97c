// UTF-8 text and the UTF-16 text of the Windows system calls (built only for Windows, where
// wchar_t holds UTF-16 code units).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace harness {

// The UTF-16 form of UTF-8 text; none when the bytes are not valid UTF-8.
std::optional<std::wstring> to_wide(std::string_view utf8);

// The UTF-16 form of bytes read as UTF-8, each ill-formed place replaced by U+FFFD as lossy text
// replaces it.
std::wstring to_wide_lossy(std::string_view bytes);

// The UTF-8 form of UTF-16 text; none when it holds a surrogate without its partner.
std::optional<std::string> from_wide(std::wstring_view utf16);

// The UTF-8 form of UTF-16 text, each surrogate without its partner replaced by U+FFFD.
std::string from_wide_lossy(std::wstring_view utf16);

}  // namespace harness
