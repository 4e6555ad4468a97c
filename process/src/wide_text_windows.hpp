// UTF-8 and the UTF-16 of the Windows API.
#pragma once

#include <string>
#include <string_view>

#include "support/expected.hpp"
#include "support/io_error.hpp"

namespace process {

// `text` in UTF-16; text that is not well-formed UTF-8, or that holds a NUL character (which
// would end the text where Windows reads it), is an InvalidInput error.
harness::Expected<std::wstring, harness::IoError> wide_from_utf8(std::string_view text);

// `text` in UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8_from_wide(std::wstring_view text);

}  // namespace process
