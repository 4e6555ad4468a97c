// The help text printed for -h and --help: the usage line, one row per option and the closing
// text.
#pragma once

#include <string>
#include <string_view>

#include "options/output_format.hpp"

namespace harness {

// An option as its help row shows it.
struct HelpRow {
    char letter = '\0';            // '\0' when the option has no short form
    std::string_view long_name;    // empty when the option has only a letter
    std::string_view placeholder;  // empty when the option takes no value
    std::string_view description;  // its lines separated by '\n'
};

// Lays out one row, without a final line break: four spaces, the option's forms and placeholder,
// padded to column 24 (or followed by a line break and 24 spaces when they reach it), then each
// description line's words packed into pieces of at most 54 characters, the pieces joined by a
// line break and 24 spaces. A word longer than 54 characters stands alone in its piece.
std::string layout_help_row(const HelpRow& row);

// The whole help text, ending with a line break: one row per option of the option table but its
// hidden spellings; `program_name` appears in the usage line, `formats` in the row of --format.
std::string help_text(std::string_view program_name, std::span<const OutputFormat> formats);

}  // namespace harness
