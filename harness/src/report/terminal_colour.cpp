/*
 * Looks up the terminal's colour sequences in the terminfo database and copies them into strings
 * that outlast the loaded description. describe_terminal loads the description,
 * from_loaded_description reads it through the library's current terminal, and describe_terminal
 * then frees it.
 */
#include "report/terminal_colour.hpp"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace harness {

namespace {

bool has(const char* capability) {
    // tigetstr returns null for a capability the terminal lacks and -1 cast to a pointer for a
    // name that is not a string capability.
    return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

// The colours of the description setupterm has just loaded.
std::optional<TerminalColour> from_loaded_description() {
    char* setaf = tigetstr("setaf");
    char* setab = tigetstr("setab");
    int colours = tigetnum("colors");
    // The background capability is required as well, although just foreground sequences are built.
    if (!has(setaf) || !has(setab) || colours <= 0) {
        return std::nullopt;
    }
    TerminalColour colour;
    for (int n = 0; n < 8 && n < colours; ++n) {
        colour.foreground[n] = tiparm(setaf, n);
    }
    // The first capability present wins: sgr0, then sgr with all nine attributes off, then op.
    // With none of them, reset stays empty.
    if (char* sgr0 = tigetstr("sgr0"); has(sgr0)) {
        colour.reset = sgr0;
    } else if (char* sgr = tigetstr("sgr"); has(sgr)) {
        colour.reset = tiparm(sgr, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    } else if (char* op = tigetstr("op"); has(op)) {
        colour.reset = op;
    }
    return colour;
}

TerminalColour built_in() {
    TerminalColour colour;
    for (int n = 0; n < 8; ++n) {
        colour.foreground[n] = "\x1b[3" + std::to_string(n) + "m";
    }
    colour.reset = "\x1b[0m";
    return colour;
}

}  // namespace

std::optional<TerminalColour> describe_terminal(const Environment& environment) {
    const std::optional<std::string> term = environment.get("TERM");
    if (!term) {
        return std::nullopt;
    }
    int status = 0;
    // Given a status pointer, setupterm returns an error for an unknown terminal; with a null
    // pointer it would print a message and exit.
    if (setupterm(term->c_str(), STDOUT_FILENO, &status) == OK) {
        std::optional<TerminalColour> colour = from_loaded_description();
        del_curterm(cur_term);
        // Cleared so that the library's global does not keep pointing at the freed description.
        cur_term = nullptr;
        return colour;
    }
    // A terminal the database does not know: the mintty console brings its own description.
    if (environment.get("MSYSCON") == "mintty.exe") {
        return built_in();
    }
    return std::nullopt;
}

}  // namespace harness
