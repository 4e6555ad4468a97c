// The rules of Windows consoles that the console code applies (Windows only).
#pragma once

#include <cstdint>
#include <string_view>

namespace harness {

// The attributes assumed when a console's cannot be read: white on black.
inline constexpr std::uint16_t white_on_black = 0x07;

// The text attribute that shows the colour numbered `colour_number` (0 to 15) on the background
// of `current`. A console's colour bits run blue, green, red, bright, where terminal colour
// numbers run red, green, blue.
std::uint16_t foreground_attribute(int colour_number, std::uint16_t current);

// Whether a pipe of this name (as the system gives it, "\" first) is the terminal side of an
// MSYS or Cygwin pseudo-terminal: "\msys-" or "\cygwin-", hexadecimal digits, "-pty", a number
// and "-to-master".
bool names_terminal_pipe(std::wstring_view pipe_name);

}  // namespace harness
