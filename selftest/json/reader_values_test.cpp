// What the reader makes of valid documents: kinds, decoded texts, numbers held as the data model
// says, and object members in key order.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "json/reader.hpp"
#include "support/render.hpp"

namespace {

// Parses valid documents and checks the resulting values, either by their debug rendering or
// through accessors where kind, sign or exact bits matter. The tests get their values from one
// helper, which records a failure if the document is refused and then hands back a default value
// so that the test can go on. Table cases cover kinds, numbers and texts, and the later tests
// build large objects and long texts to reach sorting and run copying.
json::Value parse_ok(std::string_view document) {
    auto result = json::parse(document);
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. The streamed
    // operand is evaluated just when the check fails, so `error()` is not called on a success.
    EXPECT_TRUE(result.has_value()) << harness::format_message("{}", result.error());
    return result.has_value() ? std::move(result).value() : json::Value();
}

struct RenderCase {
    std::string document;
    std::string rendering;
};

// Shows the document escaped when a case fails. It has to share the namespace of `RenderCase` to
// be found.
void PrintTo(const RenderCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.document);
}

class ParsedValue : public testing::TestWithParam<RenderCase> {};

TEST_P(ParsedValue, RendersAsExpected) {
    EXPECT_EQ(harness::debug_text(parse_ok(GetParam().document)), GetParam().rendering);
}

// The rendering names each kind and lists members in stored order, so a wrong kind or order shows
// in the text. The bytes of the four keys begin with 42, 61, 7A and C3, which puts the accented
// one last.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ParsedValue,
    testing::Values(RenderCase{"null", "Null"}, RenderCase{" true ", "Bool(true)"},
                    RenderCase{"\t\r\nfalse\n", "Bool(false)"}, RenderCase{"[]", "Array []"},
                    RenderCase{"{}", "Object {}"},
                    RenderCase{"[ 1 , [ ] , { } ]", "Array [Number(1), Array [], Object {}]"},
                    RenderCase{"{\"b\":1,\"a\":[null,\"x\"]}",
                               "Object {\"a\": Array [Null, String(\"x\")], \"b\": Number(1)}"},
                    // Members in ascending byte order of the keys; the last of equal keys stays.
                    RenderCase{"{\"z\":0,\"\u00e9\":1,\"B\":2,\"a\":3}",
                               "Object {\"B\": Number(2), \"a\": Number(3), \"z\": Number(0), "
                               "\"\u00e9\": Number(1)}"},
                    RenderCase{"{\"a\":1,\"b\":2,\"a\":3}",
                               "Object {\"a\": Number(3), \"b\": Number(2)}"}));

// Integers stay exact up to 2^64 - 1 and down to -2^63, and one step beyond either becomes a
// double. `-0` is a double as well, since an integer would lose the sign. Values too small become
// zero with their sign kept, and a zero with a huge exponent is still zero. 2^53 + 1 is exact when
// written as an integer but rounds once `.0` makes it a double.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ParsedValue,
    testing::Values(RenderCase{"0", "Number(0)"}, RenderCase{"42", "Number(42)"},
                    RenderCase{"18446744073709551615", "Number(18446744073709551615)"},
                    RenderCase{"18446744073709551616", "Number(1.8446744073709552e+19)"},
                    RenderCase{"-1", "Number(-1)"},
                    RenderCase{"-9223372036854775808", "Number(-9223372036854775808)"},
                    RenderCase{"-9223372036854775809", "Number(-9.223372036854776e+18)"},
                    RenderCase{"-0", "Number(-0.0)"}, RenderCase{"-0.0", "Number(-0.0)"},
                    RenderCase{"0.0", "Number(0.0)"}, RenderCase{"1.0", "Number(1.0)"},
                    RenderCase{"1e2", "Number(100.0)"}, RenderCase{"1E+2", "Number(100.0)"},
                    RenderCase{"0e99999", "Number(0.0)"}, RenderCase{"1e-400", "Number(0.0)"},
                    RenderCase{"-1e-400", "Number(-0.0)"},
                    RenderCase{"123.456e-789", "Number(0.0)"}, RenderCase{"0.1", "Number(0.1)"},
                    RenderCase{"-2.5e-7", "Number(-2.5e-7)"},
                    RenderCase{"1.7976931348623157e308", "Number(1.7976931348623157e+308)"},
                    RenderCase{"4.9e-324", "Number(5e-324)"},
                    // Halfway between two doubles: ties go to the even one.
                    RenderCase{"9007199254740993.0", "Number(9007199254740992.0)"},
                    RenderCase{"9007199254740993", "Number(9007199254740993)"}));

INSTANTIATE_TEST_SUITE_P(
    Texts, ParsedValue,
    testing::Values(RenderCase{R"("")", R"(String(""))"},
                    RenderCase{R"("\"\\\/\b\f\n\r\t")", R"(String("\"\\/\u{8}\u{c}\n\r\t"))"},
                    RenderCase{R"("\u0041\u00e9\u20AC")", "String(\"A\u00e9\u20ac\")"},
                    RenderCase{R"("\uD83D\uDE00")", "String(\"\U0001F600\")"},
                    RenderCase{R"("\udbff\udfff")", R"(String("\u{10ffff}"))"},
                    RenderCase{R"("a\u0000b")", R"(String("a\0b"))"},
                    RenderCase{"\"\u00e9\U0001F600\x7F\"", "String(\"\u00e9\U0001F600\\u{7f}\")"}));

TEST(ReaderNumbers, HeldAsTheDataModelSays) {
    // The `auto` return type makes a copy, so the result outlives the temporary value it was read
    // from.
    const auto held = [](std::string_view document) {
        return parse_ok(document).as_number().value().held();
    };
    // `std::get` throws when another alternative is held, so these lines check the kind together
    // with the number.
    EXPECT_EQ(std::get<std::uint64_t>(held("18446744073709551615")),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(std::get<std::int64_t>(held("-9223372036854775808")),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(std::get<std::int64_t>(held("-7")), -7);
    EXPECT_TRUE(std::holds_alternative<double>(held("3.0")));
    EXPECT_TRUE(std::holds_alternative<double>(held("1e0")));
    const double negative_zero = std::get<double>(held("-0"));
    EXPECT_EQ(negative_zero, 0.0);
    // Needed because -0.0 == 0.0, so the comparison above cannot see the sign.
    EXPECT_TRUE(std::signbit(negative_zero));
}

// Correct rounding on inputs that need more than 17 digits or sit on a rounding boundary.
TEST(ReaderNumbers, DoublesAreCorrectlyRounded) {
    // Compares bit patterns, so an error of one unit in the last place cannot hide behind a
    // printed form.
    const auto bits = [](std::string_view document) {
        return std::bit_cast<std::uint64_t>(
            std::get<double>(parse_ok(document).as_number()->held()));
    };
    // The largest subnormal and, on the next line, the smallest normal double, told apart by the
    // last digit of the input.
    EXPECT_EQ(bits("2.2250738585072011e-308"), 0x000FFFFFFFFFFFFFu);
    EXPECT_EQ(bits("2.2250738585072012e-308"), 0x0010000000000000u);
    EXPECT_EQ(bits("0.1"), 0x3FB999999999999Au);
    // Exactly 1 + 2^-53, halfway between 1 and the next double, so the tie goes to the even 1. The
    // next input is larger in its last digit and must round up.
    EXPECT_EQ(bits("1.00000000000000011102230246251565404236316680908203125"), 0x3FF0000000000000u);
    EXPECT_EQ(bits("1.00000000000000011102230246251565404236316680908203126"), 0x3FF0000000000001u);
    // Just above half of the smallest subnormal, so it rounds up to it; the input on the next line
    // is just below and becomes zero.
    EXPECT_EQ(bits("2.4703282292062328e-324"), 0x0000000000000001u);
    EXPECT_EQ(bits("2.4703282292062327e-324"), 0x0000000000000000u);
}

// Large objects take another sorting path than small ones; both keep the last of equal keys.
TEST(ReaderObjects, ManyMembersInKeyOrderLastDuplicateWins) {
    std::string document = "{";
    // Writes 41 members with 30 distinct keys. Counting down puts the smaller number last, so
    // `k10` gets 40 first and keeps 10.
    for (int i = 40; i >= 0; --i) {
        document += "\"k" + std::to_string(i % 30) + "\": " + std::to_string(i) + ",";
    }
    // Turns the last comma into the closing brace, as a trailing comma would be refused.
    document.back() = '}';
    const json::Value doc = parse_ok(document);
    const auto members = doc.as_object()->members();
    ASSERT_EQ(members.size(), 30u);
    for (std::size_t i = 1; i < members.size(); ++i) {
        // Strictly less, so a key left in twice would fail too.
        EXPECT_LT(members[i - 1].key(), members[i].key());
    }
    // k5 appears for 35 and then 5; k15 only for 15.
    EXPECT_EQ(harness::debug_text(doc["k5"]), "Number(5)");
    EXPECT_EQ(harness::debug_text(doc["k15"]), "Number(15)");
}

// Keys of one length that share their first and last eight bytes, in no particular order, each
// fifth one twice: every key is found with its last value.
TEST(ReaderObjects, ManyKeysSharingPrefixAndSuffix) {
    constexpr int count = 5000;
    const auto key = [](int number) {
        char middle[9];
        // 7919 shares no factor with 5000, so the 5000 numbers give 5000 different middles in
        // scattered order: 1 gives 00002919 and 2 gives 00000838. Eight digits and the terminator
        // fill the nine bytes.
        std::snprintf(middle, sizeof middle, "%08d", number * 7919 % count);
        return std::string("shared__") + middle + "__suffix";
    };
    std::string document = "{";
    for (int i = 0; i < count; ++i) {
        document += "\"" + key(i) + "\": " + std::to_string(i) + ",";
    }
    for (int i = 0; i < count; i += 5) {
        // The extra -1 makes the repeat for 0 differ from its first value; a plain `-i` would
        // write 0 twice.
        document += "\"" + key(i) + "\": " + std::to_string(-i - 1) + ",";
    }
    document.back() = '}';
    const json::Value doc = parse_ok(document);
    const auto members = doc.as_object()->members();
    // 6000 members were written, and the 1000 repeats must not add to the count.
    ASSERT_EQ(members.size(), std::size_t{count});
    for (std::size_t i = 1; i < members.size(); ++i) {
        EXPECT_LT(members[i - 1].key(), members[i].key());
    }
    for (int i = 0; i < count; ++i) {
        const std::string expected = "Number(" + std::to_string(i % 5 == 0 ? -i - 1 : i) + ")";
        ASSERT_EQ(harness::debug_text(doc[key(i)]), expected) << key(i);
    }
}

TEST(ReaderTexts, KeysAreDecodedAndCompareByBytes) {
    // A raw literal, so the escapes reach the reader undecoded. The lookups below use the decoded
    // keys.
    const json::Value doc = parse_ok(R"({"pa\u0074h": "src/a\nb.rs", "\u00e9": 1})");
    EXPECT_EQ(doc["path"], "src/a\nb.rs");
    EXPECT_EQ(doc["\u00e9"].as_number().has_value(), true);
    // Lookup is case-sensitive, and a key that is absent gives null.
    EXPECT_TRUE(doc["Path"].is_null());
}

// A large document whose texts are long runs, to exercise the run copying across escapes.
TEST(ReaderTexts, LongTextsWithEscapesInBetween) {
    std::string expected;
    std::string document = "\"";
    for (int i = 0; i < 1000; ++i) {
        // Each round decodes to 41 bytes from 43 in the document: 37 plain ones, an escaped quote,
        // a two-byte character and an escaped line feed.
        expected += std::string(37, 'x') + "\"\u00e9\n";
        document += std::string(37, 'x') + "\\\"\u00e9\\n";
    }
    document += '"';
    EXPECT_EQ(parse_ok(document), expected);
}

}  // namespace
