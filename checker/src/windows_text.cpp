/*
 * Converts between UTF-8 and UTF-16 with two system calls each way: the first asks for the length,
 * the second fills a string of that size.
 */
#include "windows_text.hpp"

#include <windows.h>

namespace ferrule {

std::optional<std::wstring> windows_text(std::string_view utf8) {
    // The system call treats a length of 0 as an error, so empty text would otherwise look
    // malformed.
    if (utf8.empty()) {
        return std::wstring();
    }
    // With an explicit length the result counts no terminator, and NUL characters inside the text
    // are kept.
    const int length = static_cast<int>(utf8.size());
    const int needed =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (needed <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), needed);
    return wide;
}

std::string utf8_text(std::wstring_view utf16) {
    if (utf16.empty()) {
        return {};
    }
    const int length = static_cast<int>(utf16.size());
    const int needed =
        ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    // A failed measurement gives an empty string here, not an error.
    std::string narrow(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, narrow.data(), needed, nullptr,
                          nullptr);
    return narrow;
}

}  // namespace ferrule
