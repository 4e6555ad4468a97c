/*
 * Runs harness::parse_number over a table of texts, each paired with the 64-bit value it must give
 * or the exact reason it must be refused with. One parameterised test serves both outcomes: the
 * alternative held by the case's variant decides whether success or an error is demanded. The rows
 * cover signs, leading zeros, stray characters and the upper end of the range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include "options/number_rule.hpp"

namespace {

// The reasons are compared whole, and option errors for --test-threads and --shuffle-seed quote
// them after "error:", so a change of wording reaches those tests too.
constexpr std::string_view empty_reason = "cannot parse integer from empty string";
constexpr std::string_view invalid_reason = "invalid digit found in string";
constexpr std::string_view too_large_reason = "number too large to fit in target type";

struct NumberCase {
    std::string text;
    // Values are written 0u, not 0: int to uint64_t is a narrowing conversion, which the variant's
    // converting constructor does not accept.
    std::variant<std::uint64_t, std::string_view> expected;  // the value or the reason
};

class NumberRule : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberRule, GivesTheValueOrTheReason) {
    const NumberCase& c = GetParam();
    const auto result = harness::parse_number(c.text);
    if (const auto* value = std::get_if<std::uint64_t>(&c.expected)) {
        // Stops before value() is called on an error; the streamed error() is evaluated only when
        // the assertion fails.
        ASSERT_TRUE(result.has_value()) << result.error();
        EXPECT_EQ(result.value(), *value);
    } else {
        ASSERT_FALSE(result.has_value()) << result.value();
        EXPECT_EQ(result.error(), std::get<std::string_view>(c.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberRule,
    testing::Values(NumberCase{"0", 0u}, NumberCase{"+0", 0u}, NumberCase{"00", 0u},
                    NumberCase{"7", 7u}, NumberCase{"+42", 42u}, NumberCase{"0042", 42u},
                    NumberCase{"18446744073709551615", UINT64_MAX},
                    NumberCase{"000018446744073709551615", UINT64_MAX},
                    NumberCase{"", empty_reason}, NumberCase{"+", invalid_reason},
                    NumberCase{"-1", invalid_reason}, NumberCase{"-0", invalid_reason},
                    NumberCase{"++1", invalid_reason}, NumberCase{" 1", invalid_reason},
                    NumberCase{"1 ", invalid_reason}, NumberCase{"1a", invalid_reason},
                    NumberCase{"0x10", invalid_reason}, NumberCase{"1.5", invalid_reason},
                    NumberCase{"\xef\xbc\x91", invalid_reason},  // a full-width digit one
                    NumberCase{"18446744073709551616", too_large_reason},
                    NumberCase{"99999999999999999999", too_large_reason},
                    // The digits are read from the left: the first problem met is the reason.
                    NumberCase{"99999999999999999999x", too_large_reason},
                    NumberCase{"x99999999999999999999", invalid_reason}));

}  // namespace
