// Foreground colours on the terminal that standard output leads to, as its terminal description
// says to write them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/console.hpp"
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

// How a coloured console report is coloured: by the terminal's escape sequences when its
// description is known, else through the text attributes of standard output's console (where
// the system has them); with neither, colour adds nothing.
struct ReportColour {
    std::optional<TerminalColour> terminal;
    std::unique_ptr<ConsoleAttributes> console;

    bool on() const { return terminal || console; }
};

// The colouring for the environment's terminal, as describe_terminal finds it; when TERM is not
// set or names a terminal that has no description, the console's text attributes (read now).
ReportColour report_colour(const Environment& environment);

}  // namespace harness
