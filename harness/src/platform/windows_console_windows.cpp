/*
 * Reorders the bits of a terminal colour number into a console attribute, and matches a pipe's
 * name piece by piece, each helper cutting what it matched off the front of the view.
 */
#include "platform/windows_console.hpp"

namespace harness {

namespace {

// Swaps the red and blue bits: terminal red, 1, is console 4, while green stays 2.
constexpr std::uint16_t colour_bits[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::uint16_t bright = 8;
constexpr std::uint16_t background_mask = 0xF0;

// Takes the longest run of characters that `accepts` at the start of `text`; false when there is
// none.
template <typename Accepts>
bool take_run(std::wstring_view& text, Accepts accepts) {
    std::size_t length = 0;
    while (length < text.size() && accepts(text[length])) {
        ++length;
    }
    text.remove_prefix(length);
    return length > 0;
}

// Leaves `text` untouched on a mismatch, so that another prefix can be tried on it.
bool take(std::wstring_view& text, std::wstring_view part) {
    if (!text.starts_with(part)) {
        return false;
    }
    text.remove_prefix(part.size());
    return true;
}

bool is_hex_digit(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

bool is_digit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

}  // namespace

std::uint16_t foreground_attribute(int colour_number, std::uint16_t current) {
    const auto colour = static_cast<unsigned>(colour_number) & 15;
    std::uint16_t attribute = colour_bits[colour & 7];
    if (colour >= 8) {
        attribute |= bright;
    }
    // Colour 9 with a `current` of 0x17 gives 4 | 8 | 0x10 = 0x1C.
    return static_cast<std::uint16_t>(attribute | (current & background_mask));
}

bool names_terminal_pipe(std::wstring_view pipe_name) {
    if (!take(pipe_name, L"\\msys-") && !take(pipe_name, L"\\cygwin-")) {
        return false;
    }
    // "\msys-1a2b-pty0-to-master" passes. The last piece is compared for equality, so a name with
    // anything after it fails.
    return take_run(pipe_name, is_hex_digit) && take(pipe_name, L"-pty") &&
           take_run(pipe_name, is_digit) && pipe_name == L"-to-master";
}

}  // namespace harness
