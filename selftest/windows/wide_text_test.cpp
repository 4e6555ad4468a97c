// UTF-8 and the system's UTF-16.
#include "support/wide_text.hpp"

#include <gtest/gtest.h>

namespace harness {
namespace {

// The four characters take one to four bytes in UTF-8; the last, U+1D11E, needs the surrogate pair
// d834 dd1e in UTF-16.
TEST(WideText, ConvertsEveryPlaneBothWays) {
    const std::string utf8 = "a\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e";
    const std::wstring utf16 = L"a\u00e9\u20ac\xd834\xdd1e";
    EXPECT_EQ(to_wide(utf8), utf16);
    EXPECT_EQ(from_wide(utf16), utf8);
    EXPECT_EQ(to_wide(""), std::wstring());
}

TEST(WideText, RefusesOrReplacesWhatTheOtherFormCannotHold) {
    EXPECT_EQ(to_wide("a\xff"), std::nullopt);
    // The literal is split because \xff would take the b as a further hex digit. The cut-off e2 82
    // becomes one U+FFFD, not two.
    EXPECT_EQ(to_wide_lossy("a\xff"
                            "b\xe2\x82"),
              L"a\ufffdb\ufffd");
    EXPECT_EQ(from_wide(L"a\xd800"), std::nullopt);
    EXPECT_EQ(from_wide(L"\xdc00x"), std::nullopt);
    EXPECT_EQ(from_wide_lossy(L"a\xd800"
                              L"b\xdc00"),
              "a\xef\xbf\xbd"
              "b\xef\xbf\xbd");
}

}  // namespace
}  // namespace harness
