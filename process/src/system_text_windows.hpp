// Texts handed to the Windows API, which takes UTF-16.
#pragma once

#include <string>
#include <string_view>

#include "support/expected.hpp"
#include "support/io_error.hpp"

namespace process {

// `text` in UTF-16; text that is not well-formed UTF-8, or that holds a NUL character (which
// would end the text where Windows reads it), is an InvalidInput error.
harness::Expected<std::wstring, harness::IoError> system_text(std::string_view text);

}  // namespace process
