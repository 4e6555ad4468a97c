/*
 * Turns the configured colour mode into a yes or no, and a yes into the means of colouring.
 */
#include "report/writer_setup.hpp"

#include "platform/console.hpp"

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
    return !config.nocapture && standard_output_is_terminal();
}

ReportColour console_colour(const WriterSetup& setup) {
    if (!colour_decision(setup.config)) {
        // Holds neither sequences nor console attributes, so on() is false.
        return {};
    }
    return report_colour(setup.environment);
}

}  // namespace harness
