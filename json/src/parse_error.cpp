/*
 * Turns a parse error into text: the message first, then its position if it has one. The message
 * is either looked up from a fixed error code or taken from a string that the error itself holds.
 */
#include "json/parse_error.hpp"

#include "support/render.hpp"

namespace json {

// Returns views of string literals, which stay valid for the whole run.
std::string_view message_of(ErrorCode code) {
    switch (code) {
        case ErrorCode::end_in_list:
            return "EOF while parsing a list";
        case ErrorCode::end_in_object:
            return "EOF while parsing an object";
        case ErrorCode::end_in_string:
            return "EOF while parsing a string";
        case ErrorCode::end_in_value:
            return "EOF while parsing a value";
        case ErrorCode::missing_colon:
            return "expected `:`";
        case ErrorCode::bad_list_separator:
            return "expected `,` or `]`";
        case ErrorCode::bad_object_separator:
            return "expected `,` or `}`";
        case ErrorCode::bad_literal:
            return "expected ident";
        case ErrorCode::not_a_value:
            return "expected value";
        case ErrorCode::missing_quote:
            return "expected `\"`";
        case ErrorCode::bad_escape:
            return "invalid escape";
        case ErrorCode::bad_number:
            return "invalid number";
        case ErrorCode::number_out_of_range:
            return "number out of range";
        case ErrorCode::bad_utf8:
            return "invalid unicode code point";
        case ErrorCode::control_character:
            return "control character (\\u0000-\\u001F) found while parsing a string";
        case ErrorCode::key_not_text:
            return "key must be a string";
        case ErrorCode::key_not_numeric:
            return "invalid value: expected key to be a number in quotes";
        case ErrorCode::key_not_finite:
            return "float key must be finite (got NaN or +/-inf)";
        case ErrorCode::lone_surrogate:
            return "lone leading surrogate in hex escape";
        case ErrorCode::trailing_comma:
            return "trailing comma";
        case ErrorCode::trailing_characters:
            return "trailing characters";
        case ErrorCode::unfinished_surrogate_pair:
            return "unexpected end of hex escape";
        case ErrorCode::too_deep:
            return "recursion limit exceeded";
    }
    // Reached only by a value that is none of the enumerators above; the message is then empty.
    return {};
}

// Without a fixed code the view points into this error's own string, so it must not outlive the
// error.
std::string_view ParseError::message() const {
    if (const ErrorCode* fixed = code()) {
        return message_of(*fixed);
    }
    return std::get<std::string>(message_);
}

void render_display(std::string& out, const ParseError& error) {
    out += error.message();
    if (error.line() == 0) {
        return;
    }
    out += " at line ";
    harness::render_display(out, error.line());
    out += " column ";
    harness::render_display(out, error.column());
}

}  // namespace json
