// The JSON reader: one complete document, held in memory, into a value.
#pragma once

#include <string_view>

#include "json/parse_error.hpp"
#include "json/value.hpp"
#include "support/expected.hpp"

namespace json {

// Lists and objects may nest this deep; the next opening bracket is an error.
inline constexpr unsigned max_depth = 127;

// Reads exactly one JSON value, with only JSON white space (space, tab, line feed, carriage
// return) around it, from the bytes of a whole document.
harness::Expected<Value, ParseError> parse(std::string_view document);

}  // namespace json
