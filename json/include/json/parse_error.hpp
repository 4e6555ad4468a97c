// The error of the JSON reader: a message and the position at which it was found.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace json {

// The reader's fixed messages.
enum class ErrorCode {
    end_in_list,
    end_in_object,
    end_in_string,
    end_in_value,
    missing_colon,
    bad_list_separator,
    bad_object_separator,
    bad_literal,
    not_a_value,
    missing_quote,
    bad_escape,
    bad_number,
    number_out_of_range,
    bad_utf8,
    control_character,
    key_not_text,
    key_not_numeric,
    key_not_finite,
    lone_surrogate,
    trailing_comma,
    trailing_characters,
    unfinished_surrogate_pair,
    too_deep,
};

// The message text of a fixed message, such as "EOF while parsing a list".
std::string_view message_of(ErrorCode code);

class ParseError {
  public:
    // A fixed message found at a position: line counted from 1, column in bytes.
    ParseError(ErrorCode code, std::size_t line, std::size_t column)
        : message_(code), line_(line), column_(column) {}
    // A free message without a position (line 0).
    explicit ParseError(std::string message) : message_(std::move(message)) {}

    // The fixed message's code; nullptr for a free message.
    const ErrorCode* code() const { return std::get_if<ErrorCode>(&message_); }
    std::string_view message() const;
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

    bool operator==(const ParseError&) const = default;

  private:
    std::variant<ErrorCode, std::string> message_;
    std::size_t line_ = 0;
    std::size_t column_ = 0;
};

// Display form: "{message} at line {line} column {column}", or the message alone for line 0.
void render_display(std::string& out, const ParseError& error);

}  // namespace json
