/*
 * Checks that durations and floating-point values are written as the shortest plain decimal that
 * still reads back as the same double. Two tables fix the exact text for chosen values, and a
 * seeded random sweep then checks the round trip and the plain form over many magnitudes.
 */
#include "report/seconds_number.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>

namespace harness {
namespace {

using namespace std::chrono_literals;

TEST(SecondsNumber, WritesDurationsInShortestPlainDecimals) {
    // The last case shows the limit of a double: near 9.2e9 neighbouring values lie about
    // 0.0000019 apart, so .854775807 is already identified by .854776.
    const std::vector<std::pair<std::chrono::nanoseconds, std::string>> cases = {
        {0ns, "0"},
        {2s, "2"},
        {500ms, "0.5"},
        {123us, "0.000123"},
        {1ns, "0.000000001"},
        {100ms, "0.1"},
        {10s, "10"},
        {2412693100ns, "2.4126931"},
        {150ms + 17ns, "0.150000017"},
        {100000s, "100000"},
        {3s + 999999999ns, "3.999999999"},
        {std::chrono::nanoseconds::max(), "9223372036.854776"},
    };
    for (const auto& [time, text] : cases) {
        EXPECT_EQ(seconds_number(time), text) << time.count() << "ns";
    }
}

TEST(ShortestDecimal, PlacesTheDigitsWithoutAnExponent) {
    const std::vector<std::pair<double, std::string>> cases = {
        {1e21, "1000000000000000000000"},
        {1.5e-10, "0.00000000015"},
        {123456.789, "123456.789"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e-4, "0.0001"},
        {12345.0, "12345"},
        {-2.5, "-2.5"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(shortest_decimal(value), text);
    }
}

// Over durations of every magnitude from nanoseconds to days, the text reads back as the same
// float and has the plain form: digits, at most one point, no trailing zero after the point.
TEST(ShortestDecimal, ReadsBackAsTheSameFloat) {
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t scale = static_cast<std::int64_t>(std::pow(10.0, i % 15));
        // The scale runs from 1 to 10^14, so the product stays below 10^17 and fits 64 bits.
        // Dividing by 7 breaks up round numbers: 5 * 1000 / 7 gives 714ns.
        const auto time =
            std::chrono::nanoseconds(static_cast<std::int64_t>(random() % 1000) * scale / 7);
        // Whole seconds and the remainder are converted separately, because the larger counts
        // exceed 2^53 and would be rounded if converted in one piece.
        const double value = static_cast<double>(time.count() / 1'000'000'000) +
                             static_cast<double>(time.count() % 1'000'000'000) / 1e9;
        const std::string text = seconds_number(time);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
        ASSERT_EQ(text.find_first_not_of("0123456789."), std::string::npos) << text;
        if (text.find('.') != std::string::npos) {
            // Checked only when there is a point, since a whole number such as 100 rightly ends in
            // zero.
            ASSERT_NE(text.back(), '0') << text;
            ASSERT_NE(text.back(), '.') << text;
        }
    }
}

}  // namespace
}  // namespace harness
