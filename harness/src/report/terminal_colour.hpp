// Foreground colours on the terminal that standard output leads to, as its terminal description
// says to write them.
#pragma once

#include <optional>
#include <string>

#include "platform/environment.hpp"

namespace harness {

enum class Colour { red = 1, green = 2, yellow = 3, cyan = 6 };

struct TerminalColour {
    // Indexed by colour number; empty for a colour the terminal does not have.
    std::string foreground[8];
    std::string reset;
};

// The colour sequences for the terminal named by the TERM setting of `environment`, or the
// built-in description when TERM names a terminal the database does not know and MSYSCON is
// "mintty.exe". Absent without TERM or a usable description: then colour adds nothing to the
// output.
std::optional<TerminalColour> describe_terminal(const Environment& environment);

}  // namespace harness
