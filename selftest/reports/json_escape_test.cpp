/*
 * Checks JSON string escaping: what is appended for quotes, backslashes, control bytes and UTF-8
 * text, and that text already in the output stays untouched.
 */
#include "report/json_escape.hpp"

#include <gtest/gtest.h>

#include <string>

namespace harness {
namespace {

// Escapes behind a seven-character prefix and cuts it off again, so overwriting the output would
// spoil the result.
std::string escaped(std::string_view bytes) {
    std::string out = "prefix:";
    append_json_escaped(out, bytes);
    return out.substr(7);
}

TEST(JsonEscape, EscapesQuotesBackslashesAndEveryControlByte) {
    using namespace std::string_literals;
    // The s suffix keeps the leading zero byte, at which a plain literal would end.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"say \"hi\"", R"(say \"hi\")"},
        {R"(C:\dir\file)", R"(C:\\dir\\file)"},
        {"\b\t\n\f\r", R"(\b\t\n\f\r)"},
        {"\x1b[0m", R"(\u001b[0m)"},
        {"\0\x01\x0b\x0e\x1f"s, R"(\u0000\u0001\u000b\u000e\u001f)"},
        {"\x7f", R"(\u007f)"},
        {" /~", " /~"},
        {"caf\xc3\xa9 \xe2\x9c\x93 \xef\xbf\xbd", "caf\xc3\xa9 \xe2\x9c\x93 \xef\xbf\xbd"},
        {"", ""},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(escaped(bytes), text);
    }
}

TEST(JsonEscape, AppendsAfterWhatIsThere) {
    std::string out = "{ \"a\": \"";
    append_json_escaped(out, "\"");
    EXPECT_EQ(out, "{ \"a\": \"\\\"");
}

}  // namespace
}  // namespace harness
