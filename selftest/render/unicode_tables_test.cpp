// The generated tables against the Unicode data they were made from: walking the whole code
// space through the lookups must reproduce the size and digest of every set, which the generator
// computed from the data's own per-code-point lists.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "support/render.hpp"
#include "support/utf8.hpp"
#include "unicode_source_summary.hpp"
#include "unicode_tables.hpp"

namespace {

constexpr char32_t max_code_point = 0x10FFFF;

// Size and FNV-1a digest of a set of code points fed in ascending order.
struct SetDigest {
    std::uint32_t count = 0;
    std::uint64_t digest = 0xCBF29CE484222325;

    void add(char32_t c) {
        ++count;
        for (int shift = 0; shift < 32; shift += 8) {
            digest = (digest ^ ((c >> shift) & 0xFF)) * 0x100000001B3;
        }
    }
};

void expect_matches(const SetDigest& walked, const unicode_source_summary::SetSummary& source) {
    EXPECT_EQ(walked.count, source.count) << source.name;
    EXPECT_EQ(walked.digest, source.digest) << source.name;
}

TEST(UnicodeTables, GeneralCategoriesMatchTheSourceData) {
    std::array<SetDigest, std::size(unicode_source_summary::categories)> walked{};
    for (char32_t c = 0; c <= max_code_point; ++c) {
        const auto category = static_cast<std::size_t>(harness::unicode::general_category(c));
        ASSERT_LT(category, walked.size());
        walked[category].add(c);
    }
    for (std::size_t i = 0; i < walked.size(); ++i) {
        expect_matches(walked[i], unicode_source_summary::categories[i]);
    }
}

TEST(UnicodeTables, BinaryPropertiesMatchTheSourceData) {
    SetDigest grapheme_extend;
    SetDigest white_space;
    for (char32_t c = 0; c <= max_code_point; ++c) {
        if (harness::unicode::is_grapheme_extend(c)) {
            grapheme_extend.add(c);
        }
        if (harness::unicode::is_white_space(c)) {
            white_space.add(c);
        }
    }
    expect_matches(grapheme_extend, unicode_source_summary::grapheme_extend);
    expect_matches(white_space, unicode_source_summary::white_space);
}

// Renders every scalar value on its own through the quoted text and collects those written as
// an escape "\u{...}".
TEST(UnicodeTables, QuotedTextEscapesExactlyTheSourceDataSet) {
    SetDigest escaped;
    std::string text;
    std::string rendered;
    for (char32_t c = 0; c <= max_code_point; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        text.clear();
        harness::append_utf8(text, c);
        rendered.clear();
        harness::render_debug(rendered, std::string_view(text));
        if (rendered.starts_with("\"\\u{")) {
            escaped.add(c);
        }
    }
    expect_matches(escaped, unicode_source_summary::escaped_in_quoted_text);
}

TEST(UnicodeTables, KnownCharacters) {
    using harness::unicode::general_category;
    using harness::unicode::GeneralCategory;
    EXPECT_EQ(general_category(U'A'), GeneralCategory::Lu);
    EXPECT_EQ(general_category(0x00A0), GeneralCategory::Zs);
    EXPECT_EQ(general_category(0x200B), GeneralCategory::Cf);
    EXPECT_EQ(general_category(0x0301), GeneralCategory::Mn);
    EXPECT_EQ(general_category(0xD800), GeneralCategory::Cs);
    EXPECT_EQ(general_category(0xE000), GeneralCategory::Co);
    EXPECT_EQ(general_category(0x10FFFF), GeneralCategory::Cn);
    EXPECT_EQ(general_category(0x110000), GeneralCategory::Cn);
    EXPECT_TRUE(harness::unicode::is_grapheme_extend(0x0301));
    EXPECT_FALSE(harness::unicode::is_grapheme_extend(U'e'));
    EXPECT_TRUE(harness::unicode::is_white_space(0x3000));
    EXPECT_FALSE(harness::unicode::is_white_space(0x200B));
}

}  // namespace
