/*
 * Checks the debug rendering of texts, lists, optionals and string literals by comparing whole
 * output strings. The table covers single texts character by character, and the tests after it
 * show that containers reuse the same quoting for their elements. Expected values are mostly raw
 * literals, so the escapes in them are the characters of the output.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/render.hpp"

namespace {

struct QuotedCase {
    std::string text;
    std::string rendering;
};

// Uses GoogleTest's own escaping, so a failure message does not depend on the rendering under
// test.
void PrintTo(const QuotedCase& c, std::ostream* os) {
    *os << "text: " << testing::PrintToString(c.text);
}

class QuotedText : public testing::TestWithParam<QuotedCase> {};

TEST_P(QuotedText, RendersEachCharacterByTheEscapeTable) {
    EXPECT_EQ(harness::debug_text(std::string_view(GetParam().text)), GetParam().rendering);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, QuotedText,
    testing::Values(
        QuotedCase{"", R"("")"}, QuotedCase{"CMakeLists.txt", R"("CMakeLists.txt")"},
        QuotedCase{std::string("a\0b", 3), R"("a\0b")"}, QuotedCase{"tab\there", R"("tab\there")"},
        QuotedCase{"src/a\nb.rs", R"("src/a\nb.rs")"}, QuotedCase{"cr\r", R"("cr\r")"},
        QuotedCase{"say \"hi\"", R"("say \"hi\"")"}, QuotedCase{"C:\\dir", R"("C:\\dir")"},
        QuotedCase{"it's ~ok", R"("it's ~ok")"}, QuotedCase{"\x1b[0m", R"("\u{1b}[0m")"},
        QuotedCase{"\x7f", R"("\u{7f}")"}, QuotedCase{"\x01\x1f", R"("\u{1}\u{1f}")"},
        // No-break space (Zs), zero width space (Cf), combining acute accent.
        QuotedCase{"a\u00a0b", R"("a\u{a0}b")"}, QuotedCase{"\u200b", R"("\u{200b}")"},
        QuotedCase{"e\u0301", R"("e\u{301}")"},
        // Line and paragraph separators, private use, an unassigned code point,
        // a next-line control and a soft hyphen.
        QuotedCase{"\u2028\u2029", R"("\u{2028}\u{2029}")"},
        QuotedCase{"\U000F0000", R"("\u{f0000}")"}, QuotedCase{"\U0010FFFF", R"("\u{10ffff}")"},
        QuotedCase{"\u0085\u00ad", R"("\u{85}\u{ad}")"},
        // Printable characters beyond ASCII stay as they are.
        QuotedCase{"\u00e9", "\"\u00e9\""}, QuotedCase{"\ufffd", "\"\ufffd\""},
        QuotedCase{"\u65e5\u672c", "\"\u65e5\u672c\""}, QuotedCase{"\U0001F600", "\"\U0001F600\""},
        // Bytes that are not UTF-8 show as replacement characters.
        QuotedCase{"a\xff\xe2\x82"
                   "b",
                   "\"a\ufffd\ufffdb\""}));

// The line feed inside an element is escaped, so a list stays on one line, and an empty list has
// no blank between its brackets.
TEST(ListRendering, TextsAreQuotedAndSeparatedByCommaAndBlank) {
    EXPECT_EQ(harness::debug_text(std::vector<std::string>{"add", "-A"}), R"(["add", "-A"])");
    EXPECT_EQ(harness::debug_text(std::vector<std::string>{}), "[]");
    EXPECT_EQ(harness::debug_text(std::vector<std::string>{"a\nb", "tab\t"}),
              R"(["a\nb", "tab\t"])");
}

// Zero is a present value: the rendering has to ask whether the optional holds something, not
// whether its content is true.
TEST(OptionalRendering, PresentAndAbsent) {
    EXPECT_EQ(harness::debug_text(std::optional<int>(0)), "Some(0)");
    EXPECT_EQ(harness::debug_text(std::optional<int>(-1)), "Some(-1)");
    EXPECT_EQ(harness::debug_text(std::optional<int>()), "None");
}

// A literal is a char array that could also convert to a pointer or to bool, so this pins that it
// is rendered as text, both directly and through the debug wrapper that fills the {} of a message.
TEST(TextRendering, StringLiteralsRenderAsQuotedText) {
    std::string out;
    harness::render_debug(out, "CMakeLists.txt");
    EXPECT_EQ(out, R"("CMakeLists.txt")");
    EXPECT_EQ(harness::format_message("got {}", harness::debug("x")), R"(got "x")");
}

}  // namespace
