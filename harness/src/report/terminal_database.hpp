// The system's terminal-description database (terminfo on POSIX systems; Windows has none).
#pragma once

#include <optional>
#include <string>

#include "report/terminal_colour.hpp"

namespace harness {

struct TerminalLookup {
    // Whether the database describes the terminal.
    bool described = false;
    // Its colours, when the description has colours the report can use.
    std::optional<TerminalColour> colour;
};

// What the database says about the terminal named `term`.
TerminalLookup look_up_terminal(const std::string& term);

}  // namespace harness
