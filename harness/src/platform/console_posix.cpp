#include <unistd.h>

#include "platform/console.hpp"

namespace harness {

bool standard_output_is_terminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

// Terminals are coloured by their escape sequences alone.
std::unique_ptr<ConsoleAttributes> standard_output_console_attributes() {
    return nullptr;
}

}  // namespace harness
