#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ferrule {

// UTF-8 text as the UTF-16 that Windows takes; none when it is not well-formed UTF-8.
std::optional<std::wstring> windows_text(std::string_view utf8);

// UTF-16 text from Windows as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8_text(std::wstring_view utf16);

}  // namespace ferrule
