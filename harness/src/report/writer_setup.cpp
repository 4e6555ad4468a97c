/*
 * Settles whether the console report is coloured, and reads the terminal description only once
 * that answer is yes.
 */
#include "report/writer_setup.hpp"

#include <unistd.h>

namespace harness {

bool colour_decision(const RunConfig& config) {
    switch (config.colour) {
        case ColourMode::always:
            return true;
        case ColourMode::never:
            return false;
        case ColourMode::auto_:
            break;
    }
    // isatty gives 1 only for a terminal, so output sent to a pipe or a file stays plain.
    return !config.nocapture && ::isatty(STDOUT_FILENO) == 1;
}

std::optional<TerminalColour> console_colour(const WriterSetup& setup) {
    if (!colour_decision(setup.config)) {
        return std::nullopt;
    }
    return describe_terminal(setup.environment);
}

}  // namespace harness
