#include "report/terminal_database.hpp"

namespace harness {

// Windows has no terminal-description database: no terminal is described.
TerminalLookup look_up_terminal(const std::string&) {
    return {};
}

}  // namespace harness
