#include <gtest/gtest.h>

#include <string_view>

#include "white_space.hpp"

namespace {

TEST(TrimEndWhiteSpace, RemovesTrailingUnicodeWhiteSpaceOnly) {
    using harness::trim_end_white_space;
    EXPECT_EQ(trim_end_white_space("No such file\r\n"), "No such file");
    EXPECT_EQ(trim_end_white_space("text \t\v\f\u0085\u00a0\u2028\u2029\u3000"), "text");
    EXPECT_EQ(trim_end_white_space("  lead kept  "), "  lead kept");
    // U+200B is a format character, not White_Space; a stray byte is not White_Space either.
    EXPECT_EQ(trim_end_white_space("zwsp\u200b "), "zwsp\u200b");
    // The lone byte 0x85 is not U+0085, which UTF-8 writes as C2 85, so trimming stops there.
    EXPECT_EQ(trim_end_white_space("odd\x85 "), "odd\x85");
    EXPECT_EQ(trim_end_white_space(" \n "), "");
    EXPECT_EQ(trim_end_white_space(""), "");
}

}  // namespace
