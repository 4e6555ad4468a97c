// Output formats as the command line knows them. The formats themselves are the report side's:
// it hands their names in, so that --format, its error text and the help text list exactly the
// formats there are.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace harness {

struct OutputFormat {
    std::string_view name;         // the value --format takes
    std::string_view description;  // its line in the help text of --format
    bool unstable_only = false;    // accepted only in the unstable-options mode
};

// The format of a run without --format or -q, and the one -q stands for.
inline constexpr std::string_view default_format = "pretty";
inline constexpr std::string_view quiet_format = "terse";

// "a, b, c or d": the names for the error text of --format.
std::string format_names_in_words(std::span<const OutputFormat> formats);
// "a|b|c|d": the placeholder of --format in the help text.
std::string format_names_as_choices(std::span<const OutputFormat> formats);
// One line per format, "name = description", the names padded to one width and every line but
// the last ending in ";".
std::string format_descriptions(std::span<const OutputFormat> formats);

}  // namespace harness
