/*
 * Loads one terminal's terminfo entry, copies its colour strings into a TerminalColour and frees
 * the entry, so that nothing returned points into curses memory.
 */
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include "report/terminal_database.hpp"

namespace harness {

namespace {

// tigetstr returns null for a capability the terminal lacks and (char*)-1 for a name that is no
// string capability.
bool has(const char* capability) {
    return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

// The colours of the description setupterm has just loaded.
std::optional<TerminalColour> from_loaded_description() {
    char* setaf = tigetstr("setaf");
    char* setab = tigetstr("setab");
    int colours = tigetnum("colors");
    // setab is only tested, never used: a terminal without it gets no colours.
    if (!has(setaf) || !has(setab) || colours <= 0) {
        return std::nullopt;
    }
    TerminalColour colour;
    for (int n = 0; n < 8 && n < colours; ++n) {
        colour.foreground[n] = tiparm(setaf, n);
    }
    // First match wins: sgr0, sgr with every attribute off, then op; with none, reset stays empty.
    if (char* sgr0 = tigetstr("sgr0"); has(sgr0)) {
        colour.reset = sgr0;
    } else if (char* sgr = tigetstr("sgr"); has(sgr)) {
        colour.reset = tiparm(sgr, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    } else if (char* op = tigetstr("op"); has(op)) {
        colour.reset = op;
    }
    return colour;
}

}  // namespace

TerminalLookup look_up_terminal(const std::string& term) {
    int status = 0;
    if (setupterm(term.c_str(), STDOUT_FILENO, &status) != OK) {
        return {};
    }
    TerminalLookup found{true, from_loaded_description()};
    // Frees the strings tigetstr pointed to, so it must follow the copying above.
    del_curterm(cur_term);
    cur_term = nullptr;
    return found;
}

}  // namespace harness
