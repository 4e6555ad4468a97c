/*
 * Checks that json_string turns arbitrary bytes into a quoted JSON string that is valid UTF-8. A
 * table of input and expected output drives a single parameterised test, covering quoting, control
 * characters and malformed sequences.
 */
#include "json_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ferrule {
namespace {

struct JsonCase {
    std::string input;
    std::string expected;
};

// GoogleTest finds this overload by argument type and prints the input in escaped form, so control
// bytes stay legible in a failure.
void PrintTo(const JsonCase& json_case, std::ostream* os) {
    *os << ::testing::PrintToString(json_case.input);
}

class JsonString : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonString, EscapesAndRepairs) {
    EXPECT_EQ(json_string(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonString,
    ::testing::Values(
        JsonCase{"", "\"\""}, JsonCase{"src/a.c", "\"src/a.c\""},
        JsonCase{"say \"hi\"", "\"say \\\"hi\\\"\""}, JsonCase{"a\\b", "\"a\\\\b\""},
        JsonCase{"tab\tnl\ncr\r", "\"tab\\u0009nl\\u000acr\\u000d\""},
        JsonCase{std::string("nul\0x", 5), "\"nul\\u0000x\""},
        JsonCase{"\x1f\x7f", "\"\\u001f\\u007f\""},
        // Well-formed UTF-8 passes unchanged: two-, three- and four-byte sequences.
        JsonCase{"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                 "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        // Each byte outside a well-formed sequence becomes U+FFFD.
        JsonCase{"a\xFF"
                 "b",
                 "\"a\xEF\xBF\xBD"
                 "b\""},
        JsonCase{"\xC3", "\"\xEF\xBF\xBD\""},                                  // cut short
        JsonCase{"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // overlong
        JsonCase{"\xE0\x80\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // overlong
        JsonCase{"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // surrogate
        JsonCase{"\xF4\x90\x80\x80",
                 "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // above U+10FFFF
        JsonCase{"\xE2\x82"
                 "x",
                 "\"\xEF\xBF\xBD\xEF\xBF\xBDx\""}));

}  // namespace
}  // namespace ferrule
