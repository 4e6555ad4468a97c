// The console or terminal that standard output leads to.
#pragma once

#include <memory>

namespace harness {

// Whether standard output is a terminal: a terminal device on POSIX systems; on Windows a
// console, or the pipe of an MSYS or Cygwin pseudo-terminal.
bool standard_output_is_terminal();

// The text attributes of the console that standard output leads to, where the system colours its
// consoles that way (Windows).
class ConsoleAttributes {
  public:
    virtual ~ConsoleAttributes() = default;
    // Shows what follows in the colour numbered `colour_number` (0 to 15: the eight standard
    // terminal colours, then their bright forms), on the background read when this was made.
    virtual void show_colour(int colour_number) = 0;
    // Puts back the attributes read when this was made.
    virtual void restore_saved() = 0;
};

// The attributes of standard output's console, read now; none where the system has no console
// text attributes.
std::unique_ptr<ConsoleAttributes> standard_output_console_attributes();

}  // namespace harness
