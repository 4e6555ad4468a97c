// The option stage: reads the command line and a few environment variables into the run
// configuration, or says why the program must stop instead.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "options/output_format.hpp"
#include "options/run_config.hpp"
#include "platform/environment.hpp"

namespace harness {

// -h or --help was given and the command line is otherwise well formed: print the help text.
struct HelpRequested {
    bool operator==(const HelpRequested&) const = default;
};

// A bad command line; printed as "error: " + message + "\n", status 101.
struct OptionError {
    std::string message;
    bool operator==(const OptionError&) const = default;
};

// A bad environment value; reported as a failure of the main thread, status 101.
struct MainThreadFailure {
    std::string message;
    bool operator==(const MainThreadFailure&) const = default;
};

using OptionStageResult = std::variant<RunConfig, HelpRequested, OptionError, MainThreadFailure>;

// Examines the arguments (the program name excluded) and the environment in a fixed order and
// stops at the first problem. Settings are read as text, so a value that is not valid UTF-8 counts
// as not set. TEST_THREADS is not read here (a run reads it when it starts), and no
// clock seed is drawn: `shuffle` without `shuffle_seed` leaves that to the run.
// `formats` are the output formats --format accepts.
OptionStageResult parse_options(std::span<const std::string> arguments_after_program_name,
                                const Environment& environment,
                                std::span<const OutputFormat> formats);

}  // namespace harness
