#include "system_text_windows.hpp"

#include "support/wide_text.hpp"

namespace process {

using harness::ErrorKind;
using harness::Expected;
using harness::IoError;
using harness::unexpected;

Expected<std::wstring, IoError> system_text(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) {
        return unexpected(
            IoError::with_message(ErrorKind::invalid_input, "text holds a NUL character"));
    }
    std::optional<std::wstring> wide = harness::to_wide(text);
    if (!wide) {
        return unexpected(
            IoError::with_message(ErrorKind::invalid_input, "text is not well-formed UTF-8"));
    }
    return std::move(*wide);
}

}  // namespace process
