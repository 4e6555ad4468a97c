// The reader's failures: every message of its table, each with the position rule (line from 1,
// column = the 1-based byte column of the offending byte, or of the last byte at the end).
#include <gtest/gtest.h>

#include <string>

#include "json/reader.hpp"
#include "support/render.hpp"

namespace {

// Gives refused documents to `json::parse` and compares the error's formatted text, so that
// message, line and column are checked in one string. The cases are grouped into suites by kind of
// failure, and each suite feeds the same parameterized test, which parses its document on its own
// and shares no state with the others. Plain tests complete them: the deepest nesting still
// accepted, the wording of each code in a table, and the display of errors built by hand without a
// document.
struct ErrorCase {
    std::string document;
    // Compared as a whole, so a change of wording and a change of position both fail the case.
    std::string display;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `ErrorCase`. PrintToString quotes and escapes the document, which keeps line feeds, NUL and
// broken UTF-8 readable in a failure report.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.document);
}

// Holds no state and serves to bind the parameter type. Each instantiation below needs a prefix of
// its own, since the prefix is what tells its tests from those of the other suites.
class ReaderError : public testing::TestWithParam<ErrorCase> {};

TEST_P(ReaderError, DisplaysMessageAndPosition) {
    const auto result = json::parse(GetParam().document);
    // Must end the test when the document is accepted, because the next line asks for an error
    // that would not be there.
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(harness::format_message("{}", result.error()), GetParam().display);
}

// The innermost list is empty, so `depth` is the exact number of nested lists: 2 gives `[[]]`.
const std::string nested_lists(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ReaderError,
    testing::Values(ErrorCase{"", "EOF while parsing a value at line 1 column 0"},
                    ErrorCase{"x", "expected value at line 1 column 1"},
                    ErrorCase{"[1,2", "EOF while parsing a list at line 1 column 4"},
                    ErrorCase{"{}x", "trailing characters at line 1 column 3"},
                    ErrorCase{"{\n\"a\" 1}", "expected `:` at line 2 column 5"}));

INSTANTIATE_TEST_SUITE_P(
    EndOfInput, ReaderError,
    testing::Values(ErrorCase{"[", "EOF while parsing a list at line 1 column 1"},
                    ErrorCase{"[1 ", "EOF while parsing a list at line 1 column 3"},
                    ErrorCase{"[\n1,\n2\n", "EOF while parsing a list at line 4 column 0"},
                    ErrorCase{"{", "EOF while parsing an object at line 1 column 1"},
                    ErrorCase{"{\"a\"", "EOF while parsing an object at line 1 column 4"},
                    ErrorCase{"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
                    ErrorCase{"\"abc", "EOF while parsing a string at line 1 column 4"},
                    ErrorCase{"\"\\", "EOF while parsing a string at line 1 column 2"},
                    ErrorCase{"\"\\u12", "EOF while parsing a string at line 1 column 5"},
                    ErrorCase{"\"\\u12\"", "EOF while parsing a string at line 1 column 6"},
                    ErrorCase{"\"\\uD800", "EOF while parsing a string at line 1 column 7"},
                    ErrorCase{"\"\\uD800\\", "EOF while parsing a string at line 1 column 8"},
                    ErrorCase{"\"\xE2\x82", "EOF while parsing a string at line 1 column 3"},
                    ErrorCase{"   ", "EOF while parsing a value at line 1 column 3"},
                    ErrorCase{"\n", "EOF while parsing a value at line 2 column 0"},
                    ErrorCase{"[1,", "EOF while parsing a value at line 1 column 3"},
                    ErrorCase{"{\"a\":", "EOF while parsing a value at line 1 column 5"},
                    ErrorCase{"{\"a\":1, ", "EOF while parsing a value at line 1 column 8"},
                    ErrorCase{"tru", "EOF while parsing a value at line 1 column 3"},
                    ErrorCase{"[nul", "EOF while parsing a value at line 1 column 4"},
                    ErrorCase{"f", "EOF while parsing a value at line 1 column 1"}));

// A trailing comma is reported at the closing bracket and not at the comma, hence column 5 for
// `[1, ]`. A wrong byte inside a literal is placed at that byte, while `nullx` completes its
// literal first and fails on what follows. A byte order mark is not skipped, so its first byte is
// already no value. In the `\r\n` case just the line feed starts a new line.
INSTANTIATE_TEST_SUITE_P(
    Structure, ReaderError,
    testing::Values(ErrorCase{"{\"a\"}", "expected `:` at line 1 column 5"},
                    ErrorCase{"[1 2]", "expected `,` or `]` at line 1 column 4"},
                    ErrorCase{"[1}", "expected `,` or `]` at line 1 column 3"},
                    ErrorCase{"[\r\n1 x]", "expected `,` or `]` at line 2 column 3"},
                    ErrorCase{"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
                    ErrorCase{"{\"a\":1]", "expected `,` or `}` at line 1 column 7"},
                    ErrorCase{"trUe", "expected ident at line 1 column 3"},
                    ErrorCase{"nulx", "expected ident at line 1 column 4"},
                    ErrorCase{"[fx]", "expected ident at line 1 column 3"},
                    ErrorCase{"]", "expected value at line 1 column 1"},
                    ErrorCase{"[,1]", "expected value at line 1 column 2"},
                    ErrorCase{"[1,,]", "expected value at line 1 column 4"},
                    ErrorCase{"{\"a\":}", "expected value at line 1 column 6"},
                    ErrorCase{"+1", "expected value at line 1 column 1"},
                    ErrorCase{".5", "expected value at line 1 column 1"},
                    ErrorCase{"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
                    ErrorCase{"{1:2}", "key must be a string at line 1 column 2"},
                    ErrorCase{"{,}", "key must be a string at line 1 column 2"},
                    ErrorCase{"{\"a\":1,2:3}", "key must be a string at line 1 column 8"},
                    ErrorCase{"[1,]", "trailing comma at line 1 column 4"},
                    ErrorCase{"[1, ]", "trailing comma at line 1 column 5"},
                    ErrorCase{"{\"a\":1,}", "trailing comma at line 1 column 8"},
                    ErrorCase{"1 2", "trailing characters at line 1 column 3"},
                    ErrorCase{"[] ]", "trailing characters at line 1 column 4"},
                    ErrorCase{"nullx", "trailing characters at line 1 column 5"},
                    ErrorCase{"\"\"\n\nx", "trailing characters at line 3 column 1"}));

INSTANTIATE_TEST_SUITE_P(
    Texts, ReaderError,
    testing::Values(
        ErrorCase{"\"\\x\"", "invalid escape at line 1 column 3"},
        ErrorCase{"\"\\U0041\"", "invalid escape at line 1 column 3"},
        ErrorCase{"\"\\u12G4\"", "invalid escape at line 1 column 6"},
        ErrorCase{"\"\xFF\"", "invalid unicode code point at line 1 column 2"},
        ErrorCase{"\"\xC0\xAF\"", "invalid unicode code point at line 1 column 2"},
        ErrorCase{"\"\xE2\x82"
                  "A\"",
                  "invalid unicode code point at line 1 column 4"},
        ErrorCase{"\"\xED\xA0\x80\"", "invalid unicode code point at line 1 column 3"},
        ErrorCase{"\"\xF4\x90\x80\x80\"", "invalid unicode code point at line 1 column 3"},
        ErrorCase{"\"a\tb\"",
                  "control character (\\u0000-\\u001F) found while parsing a string at "
                  "line 1 column 3"},
        ErrorCase{"\"a\nb\"",
                  "control character (\\u0000-\\u001F) found while parsing a string at "
                  "line 2 column 0"},
        ErrorCase{std::string("\"\0\"", 3),
                  "control character (\\u0000-\\u001F) found while parsing a string at "
                  "line 1 column 2"},
        ErrorCase{"\"\\uDC00\"", "lone leading surrogate in hex escape at line 1 column 7"},
        ErrorCase{"\"\\uD800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
        ErrorCase{"\"\\uD800\\uD800\"", "lone leading surrogate in hex escape at line 1 column 13"},
        ErrorCase{"\"\\uD800\"", "unexpected end of hex escape at line 1 column 8"},
        ErrorCase{"\"\\uD800x\"", "unexpected end of hex escape at line 1 column 8"},
        ErrorCase{"\"\\uD800\\n\"", "unexpected end of hex escape at line 1 column 9"}));

// A number cut off by the end is an invalid number and not an end of input. Range errors are
// placed at the number's last byte: `[` plus 22 bytes of number gives column 23. Plain digits can
// overflow without an exponent, as 1 followed by 400 zeros does. The last case has an exponent too
// large for 64 bits, which the zeros of the fraction must not bring back into range.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ReaderError,
    testing::Values(
        ErrorCase{"-", "invalid number at line 1 column 1"},
        ErrorCase{"-x", "invalid number at line 1 column 2"},
        ErrorCase{"01", "invalid number at line 1 column 2"},
        ErrorCase{"-01", "invalid number at line 1 column 3"},
        ErrorCase{"1.", "invalid number at line 1 column 2"},
        ErrorCase{"1.x", "invalid number at line 1 column 3"},
        ErrorCase{"1e", "invalid number at line 1 column 2"},
        ErrorCase{"1e+", "invalid number at line 1 column 3"},
        ErrorCase{"[1e]", "invalid number at line 1 column 4"},
        ErrorCase{"[2.e3]", "invalid number at line 1 column 4"},
        ErrorCase{"1e400", "number out of range at line 1 column 5"},
        ErrorCase{"-1e400", "number out of range at line 1 column 6"},
        ErrorCase{"[1.7976931348623159e308]", "number out of range at line 1 column 23"},
        ErrorCase{"1" + std::string(400, '0'), "number out of range at line 1 column 401"},
        ErrorCase{"0.0000001e99999999999999999999", "number out of range at line 1 column 30"}));

// The 128th opening bracket is refused as soon as it is read, so the column is 128 whether or not
// the closing brackets follow.
INSTANTIATE_TEST_SUITE_P(
    Depth, ReaderError,
    testing::Values(ErrorCase{std::string(128, '['),
                              "recursion limit exceeded at line 1 column 128"},
                    ErrorCase{nested_lists(128), "recursion limit exceeded at line 1 column 128"},
                    ErrorCase{[] {
                                  // Each level adds the five bytes `{"a":`, so the 128th brace
                                  // stands at 127 * 5 + 1 = 636.
                                  std::string doc;
                                  for (int i = 0; i < 128; ++i) {
                                      doc += "{\"a\":";
                                  }
                                  return doc;
                              }(),
                              "recursion limit exceeded at line 1 column 636"}));

// The accepting side of the limit: one level fewer than the refused documents of the `Depth`
// suite.
TEST(ReaderDepth, AcceptsOneHundredTwentySevenLevels) {
    EXPECT_TRUE(json::parse(nested_lists(127)).has_value());
    std::string objects;
    for (int i = 0; i < 126; ++i) {
        objects += "{\"a\":";
    }
    // The empty list is level 127 inside 126 objects, which shows that lists and objects draw on
    // the same count.
    objects += "[]" + std::string(126, '}');
    EXPECT_TRUE(json::parse(objects).has_value());
}

// Every message of the reader's table, word for word.
TEST(ParseErrorMessages, FixedTable) {
    using json::ErrorCode;
    // Some codes, such as `missing_quote`, `key_not_numeric` and `key_not_finite`, come up in none
    // of the document cases above, so their wording is checked here alone. The loop walks this
    // table and not the enumeration, so a new code needs a row.
    const std::pair<ErrorCode, std::string_view> table[] = {
        {ErrorCode::end_in_list, "EOF while parsing a list"},
        {ErrorCode::end_in_object, "EOF while parsing an object"},
        {ErrorCode::end_in_string, "EOF while parsing a string"},
        {ErrorCode::end_in_value, "EOF while parsing a value"},
        {ErrorCode::missing_colon, "expected `:`"},
        {ErrorCode::bad_list_separator, "expected `,` or `]`"},
        {ErrorCode::bad_object_separator, "expected `,` or `}`"},
        {ErrorCode::bad_literal, "expected ident"},
        {ErrorCode::not_a_value, "expected value"},
        {ErrorCode::missing_quote, "expected `\"`"},
        {ErrorCode::bad_escape, "invalid escape"},
        {ErrorCode::bad_number, "invalid number"},
        {ErrorCode::number_out_of_range, "number out of range"},
        {ErrorCode::bad_utf8, "invalid unicode code point"},
        {ErrorCode::control_character,
         "control character (\\u0000-\\u001F) found while parsing a string"},
        {ErrorCode::key_not_text, "key must be a string"},
        {ErrorCode::key_not_numeric, "invalid value: expected key to be a number in quotes"},
        {ErrorCode::key_not_finite, "float key must be finite (got NaN or +/-inf)"},
        {ErrorCode::lone_surrogate, "lone leading surrogate in hex escape"},
        {ErrorCode::trailing_comma, "trailing comma"},
        {ErrorCode::trailing_characters, "trailing characters"},
        {ErrorCode::unfinished_surrogate_pair, "unexpected end of hex escape"},
        {ErrorCode::too_deep, "recursion limit exceeded"},
    };
    // Both ways to the text are compared, the free function and the error object. The position 3,
    // 7 is arbitrary and must leave no trace in `message()`.
    for (const auto& [code, message] : table) {
        EXPECT_EQ(json::message_of(code), message);
        EXPECT_EQ(json::ParseError(code, 3, 7).message(), message);
    }
}

TEST(ParseErrorDisplay, PositionUnlessLineZero) {
    // Column 0 is a real position, as after a line feed at the end of the input, so it is shown.
    EXPECT_EQ(
        harness::format_message("{}", json::ParseError(json::ErrorCode::trailing_comma, 12, 0)),
        "trailing comma at line 12 column 0");
    EXPECT_EQ(
        harness::format_message("{}", json::ParseError(json::ErrorCode::trailing_comma, 0, 5)),
        "trailing comma");
    // An error made from a text instead of a code displays that text with no position.
    EXPECT_EQ(harness::format_message("parse json ({})", json::ParseError("document too large")),
              "parse json (document too large)");
}

}  // namespace
