#pragma once

#include <string_view>

namespace ferrule {

// A tag links a place in a source file to one stage of one requirement:
//
//   tag         = "[" stage "->" requirement "]"
//   stage       = lower { lower | digit | "_" | "-" }
//   requirement = upper { upper | digit | "-" | "." | "_" }
//
// with lower = a-z, upper = A-Z, digit = 0-9. No blanks are allowed anywhere inside the brackets.
// The stage ends at the first "->" inside the brackets.

inline constexpr std::string_view kTagArrow = "->";

// True when `text` is a stage name as the tag grammar defines it.
bool is_stage_name(std::string_view text);

// True when `text` is a requirement identifier as the tag grammar defines it.
bool is_requirement_id(std::string_view text);

}  // namespace ferrule
