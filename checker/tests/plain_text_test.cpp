/*
 * Checks that plain_text makes control characters visible as \x escapes and leaves other bytes
 * alone, malformed UTF-8 included.
 */
#include "plain_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ferrule {
namespace {

struct Case {
    std::string text;
    std::string shown;
};

TEST(PlainText, EscapesControlCharactersAndKeepsTheRest) {
    // A C1 control is escaped both as a two-byte sequence and as a lone byte. Backslashes are not
    // doubled, so the result cannot be reliably turned back into the input.
    const Case cases[] = {
        {"src/a.c", "src/a.c"},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {std::string("nul\0tab\tlf\n", 11), "nul\\x00tab\\x09lf\\x0a"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xC2\x9B in UTF-8", "c1 \\xc2\\x9b in UTF-8"},
        {"c1 \x9B alone", "c1 \\x9b alone"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xC2\xA0", "caf\xC3\xA9 \xE2\x82\xAC \xC2\xA0"},
        {"broken \xFF \xC3", "broken \xFF \xC3"},
        {"back\\slash \"q\"", "back\\slash \"q\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plain_text(c.text), c.shown);
    }
}

}  // namespace
}  // namespace ferrule
