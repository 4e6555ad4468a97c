#include "report/terminal_colour.hpp"

#include "platform/console.hpp"
#include "report/terminal_database.hpp"

namespace harness {

namespace {

TerminalColour built_in() {
    TerminalColour colour;
    for (int n = 0; n < 8; ++n) {
        colour.foreground[n] = "\x1b[3" + std::to_string(n) + "m";
    }
    colour.reset = "\x1b[0m";
    return colour;
}

// The description of the terminal TERM names, from the database or built in.
TerminalLookup find_description(const Environment& environment) {
    const std::optional<std::string> term = environment.get("TERM");
    if (!term) {
        return {};
    }
    TerminalLookup lookup = look_up_terminal(*term);
    if (lookup.described) {
        return lookup;
    }
    // A terminal the database does not know: the mintty console brings its own description.
    if (environment.get("MSYSCON") == "mintty.exe") {
        return {true, built_in()};
    }
    return {};
}

}  // namespace

std::optional<TerminalColour> describe_terminal(const Environment& environment) {
    return find_description(environment).colour;
}

ReportColour report_colour(const Environment& environment) {
    TerminalLookup lookup = find_description(environment);
    if (lookup.described) {
        return ReportColour{std::move(lookup.colour), nullptr};
    }
    return ReportColour{std::nullopt, standard_output_console_attributes()};
}

}  // namespace harness
