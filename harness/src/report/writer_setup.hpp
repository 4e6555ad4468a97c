// What a format's writer is made from: the destination, the run's configuration, how many tests
// run at once and the environment.
#pragma once

#include <cstddef>
#include <optional>

#include "options/run_config.hpp"
#include "platform/environment.hpp"
#include "report/output.hpp"
#include "report/terminal_colour.hpp"

namespace harness {

struct WriterSetup {
    Output& out;
    const RunConfig& config;
    std::size_t thread_count;
    const Environment& environment;
};

// Whether the console report is coloured: always, never, or (auto) when capture is on and
// standard output is a terminal.
bool colour_decision(const RunConfig& config);

// How the console report is coloured, when it is; the terminal description is looked up only
// when colour is on.
ReportColour console_colour(const WriterSetup& setup);

}  // namespace harness
