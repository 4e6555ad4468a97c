// The debug rendering of every kind of value a check may show: each renders as itself, at every
// depth, and a type without a rendering has none (rather than a boolean one).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "harness/check.hpp"
#include "support/render.hpp"

namespace geometry {

// The equality operator lets the compiler generate whole comparisons of points; the rendering
// comes separately, from the overload below.
struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};

// Sits in the namespace of Point, where argument-dependent lookup can find it from code that knows
// nothing of geometry. Fields appear in the order of the calls, so Point{1, -2} gives "Point { x:
// 1, y: -2 }"; swapping the two calls would break the cases below.
void render_debug(std::string& out, const Point& point) {
    harness::RecordRendering(out, "Point").field("x", point.x).field("y", point.y).finish();
}

// An enumeration with its own overload, in contrast to Level and Letter, which have none and
// render as numbers.
enum class Shade { light, dark };

// Anything other than light is written as dark, so a further enumerator needs its own branch here.
void render_debug(std::string& out, Shade shade) {
    out += shade == Shade::light ? "light" : "dark";
}

}  // namespace geometry

namespace {

using harness::debug_text;

// Has no render_debug overload and no conversions, so the compile-time checks at the end can use
// it as the plain case of a type that cannot be shown.
struct NoRendering {};

// Converts to bool, which must not lend it the boolean rendering.
struct Flag {
    // Not explicit, so a Flag converts silently wherever a bool parameter is offered. The check on
    // Flag at the end holds only while the rendering refuses that conversion.
    operator bool() const { return true; }
};

// The underlying type is a character-sized integer and low is negative, so the expected "-2" shows
// both that the value is written as a number and that its sign is kept.
enum class Level : std::int8_t { low = -2, high = 7 };
// Built on char, yet expected as 97, the value of 'a', and not as the quoted character: an
// enumeration renders by its number whatever its underlying type.
enum Letter : char { letter_a = 'a' };

// Holds text that is already rendered, which lets values of unrelated types share one table and
// one loop. The kind is used only to name the row in a failure.
struct RenderingCase {
    const char* kind;
    std::string rendering;
    std::string expected;
};

// Each row calls debug_text while the table is being built, so all renderings exist before the
// first comparison is made.
TEST(ValueRendering, EachKindOfValueRendersAsItself) {
    // Used twice: whole as a C array, and through a span cut to its first two elements, which must
    // give "[1, 2]" and not all three.
    const int numbers[] = {1, 2, 3};
    const std::vector<int> empty;
    // Several rows sit in pairs around a border. 0.00001 stays positional while 0.000001 becomes
    // "1e-6"; 100.0 keeps its ".0" so that it cannot be taken for an int; 1.0f / 3 stops at the
    // digits a float needs. The lone char 0xe9 is shown as a byte, whereas the char32_t U+00E9 is
    // a full code point and prints as itself. The set built from 3 and 1 shows "[1, 3]" because
    // the container sorts it.
    const RenderingCase cases[] = {
        {"bool", debug_text(true), "true"},
        {"int", debug_text(-12), "-12"},
        {"unsigned 64-bit", debug_text(std::numeric_limits<std::uint64_t>::max()),
         "18446744073709551615"},
        {"signed char is a number", debug_text(static_cast<signed char>(-5)), "-5"},
        {"unsigned char is a number", debug_text(static_cast<unsigned char>(200)), "200"},
        {"double", debug_text(0.1 + 0.2), "0.30000000000000004"},
        {"double, whole", debug_text(100.0), "100.0"},
        {"double, small", debug_text(0.00001), "0.00001"},
        {"double, smaller", debug_text(0.000001), "1e-6"},
        {"double, large", debug_text(1e16), "1e+16"},
        {"double, negative zero", debug_text(-0.0), "-0.0"},
        {"double, not a number", debug_text(std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {"double, infinite", debug_text(-std::numeric_limits<double>::infinity()), "-inf"},
        {"float, its own shortest digits", debug_text(0.1f), "0.1"},
        {"float, a third", debug_text(1.0f / 3), "0.33333334"},
        {"long double", debug_text(2.5L), "2.5"},
        {"char", debug_text('a'), "'a'"},
        {"char, single quote", debug_text('\''), R"('\'')"},
        {"char, double quote", debug_text('"'), R"('"')"},
        {"char, line feed", debug_text('\n'), R"('\n')"},
        {"char, escape", debug_text('\x1b'), R"('\u{1b}')"},
        {"char, byte of a longer sequence", debug_text(static_cast<char>(0xe9)), R"('\xe9')"},
        {"char8_t", debug_text(u8'x'), "'x'"},
        {"char32_t", debug_text(U'\u00e9'), "'\u00e9'"},
        {"char32_t, invisible", debug_text(U'\u200b'), R"('\u{200b}')"},
        {"char16_t, lone surrogate", debug_text(static_cast<char16_t>(0xd800)), R"('\u{d800}')"},
        {"wchar_t", debug_text(L'z'), "'z'"},
        {"null pointer", debug_text(static_cast<const int*>(nullptr)), "0x0"},
        {"nullptr", debug_text(nullptr), "0x0"},
        {"pointer", debug_text(reinterpret_cast<const int*>(std::uintptr_t{0x1f40})), "0x1f40"},
        {"null C string", debug_text(static_cast<const char*>(nullptr)), "0x0"},
        {"string literal", debug_text("it's"), R"("it's")"},
        {"std::string", debug_text(std::string("a\tb")), R"("a\tb")"},
        {"scoped enumeration", debug_text(Level::low), "-2"},
        {"unscoped enumeration on char", debug_text(letter_a), "97"},
        {"enumeration with its own rendering", debug_text(geometry::Shade::dark), "dark"},
        {"optional, present", debug_text(std::optional<double>(0.5)), "Some(0.5)"},
        {"optional, absent", debug_text(std::optional<char>()), "None"},
        {"pair", debug_text(std::pair(1, std::string("b"))), R"((1, "b"))"},
        {"tuple", debug_text(std::tuple('c', 2.0, "t")), R"(('c', 2.0, "t"))"},
        {"vector", debug_text(std::vector<std::string>{"add", "-A"}), R"(["add", "-A"])"},
        {"empty vector", debug_text(empty), "[]"},
        {"C array", debug_text(numbers), "[1, 2, 3]"},
        {"std::array", debug_text(std::array{1.5, 2.0}), "[1.5, 2.0]"},
        {"span", debug_text(std::span<const int>(numbers).first(2)), "[1, 2]"},
        {"list of characters", debug_text(std::list<char>{'x', 'y'}), "['x', 'y']"},
        {"set", debug_text(std::set<int>{3, 1}), "[1, 3]"},
        {"vector of bool", debug_text(std::vector<bool>{true, false}), "[true, false]"},
        {"map", debug_text(std::map<std::string, int>{{"b", 2}, {"a", 1}}), R"({"a": 1, "b": 2})"},
        {"empty map", debug_text(std::map<int, int>{}), "{}"},
        {"nested", debug_text(std::vector<std::optional<double>>{0.5, std::nullopt}),
         "[Some(0.5), None]"},
        {"lists of lists", debug_text(std::vector<std::vector<int>>{{1}, {}}), "[[1], []]"},
        {"own type", debug_text(geometry::Point{1, -2}), "Point { x: 1, y: -2 }"},
        {"own type in a list", debug_text(std::vector<geometry::Point>{{0, 0}}),
         "[Point { x: 0, y: 0 }]"},
        {"own type in an optional", debug_text(std::optional<geometry::Point>({3, 4})),
         "Some(Point { x: 3, y: 4 })"},
    };
    // EXPECT_EQ does not end the test, so one wrong row leaves the others checked.
    for (const RenderingCase& c : cases) {
        EXPECT_EQ(c.rendering, c.expected) << c.kind;
    }
}

// Checks the complete message text, including the extra space before "left" that lines its colon
// up with that of "right".
TEST(ValueRendering, ComparisonsShowTheirValuesNotABoolean) {
    // The sum and 0.3 differ only in the last digits, so a rendering with fewer digits would show
    // two equal values for a failed equality.
    EXPECT_EQ(harness::detail::comparison_message("==", nullptr, 0.1 + 0.2, 0.3),
              "assertion `left == right` failed\n  left: 0.30000000000000004\n right: 0.3");
    // A failed inequality means both sides were equal, so the same value is expected on both
    // lines.
    EXPECT_EQ(harness::detail::comparison_message("!=", nullptr, 'a', 'a'),
              "assertion `left != right` failed\n  left: 'a'\n right: 'a'");
    // Lists go through the same element rendering as in the table above.
    EXPECT_EQ(harness::detail::comparison_message("==", nullptr, std::vector<int>{1},
                                                  std::vector<int>{2}),
              "assertion `left == right` failed\n  left: [1]\n right: [2]");
}

// Arguments fill the braces from left to right.
TEST(ValueRendering, MessageArgumentsShowNumbersInDisplayForm) {
    // These three read the same in either form; the character below is where the forms can be told
    // apart.
    EXPECT_EQ(harness::format_message("{} of {}; {}", 0.5, 2, false), "0.5 of 2; false");
    // Wrapping the argument in debug keeps the quotes of the debug rendering inside an otherwise
    // plain message.
    EXPECT_EQ(harness::format_message("got {}", harness::debug('c')), "got 'c'");
}

// What has a rendering and what has none is settled while compiling; a value without one stops
// the build at the check (the build-failure test shows the message).
static_assert(harness::DebugRenderable<geometry::Point>);
// Passes only if the question is answered through two levels, from the map to the vector and on to
// Point.
static_assert(harness::DebugRenderable<std::map<int, std::vector<geometry::Point>>>);
// The overload for Shade must be found even inside an optional within a tuple.
static_assert(harness::DebugRenderable<std::tuple<int, std::optional<geometry::Shade>>>);
// The negative checks need the concept to give false, not to fail to compile.
static_assert(!harness::DebugRenderable<NoRendering>);
static_assert(!harness::DebugRenderable<Flag>);
// A container must be refused because of its element. If it were accepted, the error would come
// later, from inside the rendering of the list.
static_assert(!harness::DebugRenderable<std::vector<NoRendering>>);
static_assert(!harness::DebugRenderable<std::optional<Flag>>);
// The key alone has a rendering, which must not be enough: the mapped type counts as well. The
// pair below asks the same of its second member.
static_assert(!harness::DebugRenderable<std::map<int, NoRendering>>);
static_assert(!harness::DebugRenderable<std::pair<int, NoRendering>>);

}  // namespace
