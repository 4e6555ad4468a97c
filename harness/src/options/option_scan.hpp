// The command-line grammar: splits the arguments into options with their values and filters, and
// rejects unknown options, missing values, values given to flags and repeated options.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "harness/expected.hpp"

namespace harness {

// Every option the command line knows, in the order the help text shows them (`nocapture`, the
// hidden spelling of `no_capture`, sits right after it). Repeated options are looked for in this
// order.
enum class Option : std::size_t {
    include_ignored,
    ignored,
    force_run_in_process,
    exclude_should_fail,
    test,
    bench,
    list,
    fail_fast,
    help,
    logfile,
    no_capture,
    nocapture,
    test_threads,
    skip,
    quiet,
    exact,
    color,
    format,
    show_output,
    unstable_options,
    report_time,
    ensure_time,
    shuffle,
    shuffle_seed,
};

inline constexpr std::size_t option_count = static_cast<std::size_t>(Option::shuffle_seed) + 1;

// The name an option is reported under: its long name, or its letter when it has none.
std::string_view option_name(Option option);

struct ScannedArguments {
    // Each option's values in command-line order; a flag gets one empty value per occurrence.
    std::array<std::vector<std::string>, option_count> occurrences;
    // The arguments that are not options, in command-line order.
    std::vector<std::string> filters;

    bool present(Option option) const { return !occurrences[index(option)].empty(); }
    // The value of an option that is present and was accepted at most once.
    const std::string& value(Option option) const { return occurrences[index(option)].front(); }
    const std::vector<std::string>& values(Option option) const {
        return occurrences[index(option)];
    }

  private:
    static std::size_t index(Option option) { return static_cast<std::size_t>(option); }
};

// Reads `arguments` (the program name excluded) by the grammar. Problems met while reading are
// reported in argument order; after that, the first option (in `Option` order) given more than
// once, `skip` excepted. The error is the message text without the "error: " prefix.
Expected<ScannedArguments, std::string> scan_arguments(std::span<const std::string> arguments);

}  // namespace harness
