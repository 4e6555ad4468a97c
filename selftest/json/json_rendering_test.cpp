/*
 * Checks the two text forms of JSON values: the display form of a number and the debug form of
 * whole values. Doubles run through tables that pair a value with its expected text, while lists
 * and objects are built by hand and compared with the complete one-line string. The debug form
 * names the kind of each value, as in Bool(true), which the display form of a number does not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "json/value.hpp"
#include "support/render.hpp"

namespace {

std::string display(const json::Number& number) {
    std::string out;
    render_display(out, number);
    return out;
}

struct FloatCase {
    double value;
    std::string display;
};

// GoogleTest finds this through the type's namespace and uses it to print the parameter, so a
// failing case shows its expected text.
void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << c.display;
}

class FloatDisplay : public testing::TestWithParam<FloatCase> {};

TEST_P(FloatDisplay, FixedOrScientificByExponent) {
    EXPECT_EQ(display(json::Number::floating(GetParam().value)), GetParam().display);
}

// The decimal exponent picks the form: from -5 to 15 the number is written out, outside that range
// it is scientific. So 1e15 is written in full and 1e16 is not, and 0.00001 is written in full
// while 0.000001 becomes 1e-6. A whole number written out gets ".0", and negative zero keeps its
// sign.
INSTANTIATE_TEST_SUITE_P(
    Examples, FloatDisplay,
    testing::Values(FloatCase{1.0, "1.0"}, FloatCase{100.0, "100.0"},
                    FloatCase{1e15, "1000000000000000.0"}, FloatCase{1e16, "1e+16"},
                    FloatCase{123.456, "123.456"}, FloatCase{0.00001, "0.00001"},
                    FloatCase{0.000001, "1e-6"}, FloatCase{0.00000015, "1.5e-7"},
                    FloatCase{18446744073709551616.0, "1.8446744073709552e+19"},
                    FloatCase{-0.0, "-0.0"}, FloatCase{0.0, "0.0"},
                    FloatCase{std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
                    FloatCase{std::numeric_limits<double>::denorm_min(), "5e-324"}));

// 9999999999999998.0 is the last double before 1e16 and is still written out, while 9.5e-6 has
// exponent -6 and is scientific however close it lies to 1e-5. The digits are the fewest that read
// back as the same double: 0.1 needs one, 0.30000000000000004 needs seventeen.
INSTANTIATE_TEST_SUITE_P(Boundaries, FloatDisplay,
                         testing::Values(FloatCase{0.5, "0.5"}, FloatCase{-1.5, "-1.5"},
                                         FloatCase{0.1, "0.1"}, FloatCase{12345.678, "12345.678"},
                                         FloatCase{1.5e15, "1500000000000000.0"},
                                         FloatCase{1.2345e15, "1234500000000000.0"},
                                         FloatCase{9999999999999998.0, "9999999999999998.0"},
                                         FloatCase{1.5e16, "1.5e+16"}, FloatCase{-1e16, "-1e+16"},
                                         FloatCase{0.000123, "0.000123"},
                                         FloatCase{1.25e-5, "0.0000125"},
                                         FloatCase{9.5e-6, "9.5e-6"}, FloatCase{1e100, "1e+100"},
                                         FloatCase{-2.5e-300, "-2.5e-300"},
                                         FloatCase{0.30000000000000004, "0.30000000000000004"}));

// JSON has no literal for these values. They are written as bare words, without the ".0" of whole
// doubles.
TEST(NumberDisplay, NonFiniteValuesMadeByHand) {
    EXPECT_EQ(display(json::Number::floating(std::numeric_limits<double>::quiet_NaN())), "NaN");
    EXPECT_EQ(display(json::Number::floating(std::numeric_limits<double>::infinity())), "inf");
    EXPECT_EQ(display(json::Number::floating(-std::numeric_limits<double>::infinity())), "-inf");
}

TEST(NumberDisplay, IntegersInDecimal) {
    EXPECT_EQ(display(json::Number::unsigned_integer(0)), "0");
    // The largest unsigned 64-bit value, which a signed integer or a double could not hold
    // exactly.
    EXPECT_EQ(display(json::Number::unsigned_integer(18446744073709551615u)),
              "18446744073709551615");
    // Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit literal,
    // and the minus sign would apply only after the literal is read.
    EXPECT_EQ(display(json::Number::signed_integer(-9223372036854775807 - 1)),
              "-9223372036854775808");
    EXPECT_EQ(display(json::Number::signed_integer(-1)), "-1");
}

json::Value object(json::Members members) {
    return json::Value(std::move(members));
}

TEST(JsonRendering, EveryKindNestedOnOneLine) {
    json::List list;
    // An element made from nothing is the null value.
    list.emplace_back();
    list.emplace_back(true);
    list.emplace_back(json::Number::floating(1.5));
    list.emplace_back(std::string("tab\there \"q\""));
    list.emplace_back(json::List{});
    list.emplace_back(json::Members{});
    json::Members members;
    // "list" goes in before "flag", yet the expected text has "flag" first: members are rendered
    // in the order of their keys, not in the order they were added.
    members.push_back({"list", json::Value(std::move(list))});
    members.push_back({"flag", json::Value(false)});
    EXPECT_EQ(harness::debug_text(object(std::move(members))),
              "Object {\"flag\": Bool(false), \"list\": Array [Null, Bool(true), Number(1.5), "
              "String(\"tab\\there \\\"q\\\"\"), Array [], Object {}]}");
}

TEST(JsonRendering, EvidenceListOfOneObject) {
    std::vector<json::Value> evidence;
    json::Members members;
    members.push_back({"path", json::Value(std::string("CMakeLists.txt"))});
    evidence.push_back(object(std::move(members)));
    EXPECT_EQ(harness::debug_text(evidence), "[Object {\"path\": String(\"CMakeLists.txt\")}]");
    // The same object held as a value's list. Rendering the list itself gives bare brackets,
    // without the word Array that a value holding a list puts in front.
    const json::Value as_value{json::List(evidence)};
    EXPECT_EQ(harness::debug_text(*as_value.as_list()),
              "[Object {\"path\": String(\"CMakeLists.txt\")}]");
}

TEST(JsonRendering, ObjectKeysAreQuotedText) {
    json::Members members;
    members.push_back({"a\nb", json::Value()});
    // U+200B is a space of no width. It would be invisible in the output, so it is shown by its
    // code point, while the newline above has a short escape.
    members.push_back({"\u200b", json::Value()});
    EXPECT_EQ(harness::debug_text(object(std::move(members))),
              "Object {\"a\\nb\": Null, \"\\u{200b}\": Null}");
}

}  // namespace
