#include "wide_text_windows.hpp"

#include <windows.h>

#include <limits>

namespace process {

using harness::ErrorKind;
using harness::Expected;
using harness::IoError;
using harness::unexpected;

Expected<std::wstring, IoError> wide_from_utf8(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) {
        return unexpected(
            IoError::with_message(ErrorKind::invalid_input, "text holds a NUL character"));
    }
    if (text.empty()) {
        return std::wstring();
    }
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return unexpected(IoError::with_message(ErrorKind::invalid_input, "text too long"));
    }
    const int length = static_cast<int>(text.size());
    const int needed =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (needed <= 0) {
        return unexpected(
            IoError::with_message(ErrorKind::invalid_input, "text is not well-formed UTF-8"));
    }
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), needed);
    return wide;
}

std::string utf8_from_wide(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int needed =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}

}  // namespace process
