// The command-line grammar: splits the arguments into options with their values and filters, and
// rejects unknown options, missing values, values given to flags and repeated options.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "options/option_table.hpp"
#include "support/expected.hpp"

namespace harness {

struct ScannedArguments {
    // Each option's values in command-line order; a flag gets one empty value per occurrence.
    std::array<std::vector<std::string>, option_count> occurrences;
    // The arguments that are not options, in command-line order.
    std::vector<std::string> filters;

    bool present(OptionId option) const { return !occurrences[option.index].empty(); }
    // The value of an option that is present and was accepted at most once.
    const std::string& value(OptionId option) const { return occurrences[option.index].front(); }
    const std::vector<std::string>& values(OptionId option) const {
        return occurrences[option.index];
    }
};

// Reads `arguments` (the program name excluded) by the grammar. Problems met while reading are
// reported in argument order; after that, the first option (in table order) given more than
// once, `skip` excepted. The error is the message text without the "error: " prefix.
Expected<ScannedArguments, std::string> scan_arguments(std::span<const std::string> arguments);

}  // namespace harness
