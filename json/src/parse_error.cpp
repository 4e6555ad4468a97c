#include "json/parse_error.hpp"

#include "harness/render.hpp"

namespace json {

std::string_view message_of(ErrorCode code) {
    switch (code) {
        case ErrorCode::EndInList:
            return "EOF while parsing a list";
        case ErrorCode::EndInObject:
            return "EOF while parsing an object";
        case ErrorCode::EndInString:
            return "EOF while parsing a string";
        case ErrorCode::EndInValue:
            return "EOF while parsing a value";
        case ErrorCode::MissingColon:
            return "expected `:`";
        case ErrorCode::BadListSeparator:
            return "expected `,` or `]`";
        case ErrorCode::BadObjectSeparator:
            return "expected `,` or `}`";
        case ErrorCode::BadLiteral:
            return "expected ident";
        case ErrorCode::NotAValue:
            return "expected value";
        case ErrorCode::MissingQuote:
            return "expected `\"`";
        case ErrorCode::BadEscape:
            return "invalid escape";
        case ErrorCode::BadNumber:
            return "invalid number";
        case ErrorCode::NumberOutOfRange:
            return "number out of range";
        case ErrorCode::BadUtf8:
            return "invalid unicode code point";
        case ErrorCode::ControlCharacter:
            return "control character (\\u0000-\\u001F) found while parsing a string";
        case ErrorCode::KeyNotText:
            return "key must be a string";
        case ErrorCode::KeyNotNumeric:
            return "invalid value: expected key to be a number in quotes";
        case ErrorCode::KeyNotFinite:
            return "float key must be finite (got NaN or +/-inf)";
        case ErrorCode::LoneSurrogate:
            return "lone leading surrogate in hex escape";
        case ErrorCode::TrailingComma:
            return "trailing comma";
        case ErrorCode::TrailingCharacters:
            return "trailing characters";
        case ErrorCode::UnfinishedSurrogatePair:
            return "unexpected end of hex escape";
        case ErrorCode::TooDeep:
            return "recursion limit exceeded";
    }
    return {};
}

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
