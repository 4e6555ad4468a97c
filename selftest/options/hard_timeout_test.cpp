/*
 * Checks harness::parse_seconds against a table of texts, each paired with the exact duration
 * expected or with nullopt for a refusal. One parameterised test runs once per row and prints the
 * row's text when it fails.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "options/hard_timeout.hpp"

namespace {

using std::chrono::nanoseconds;

struct SecondsCase {
    std::string text;
    std::optional<nanoseconds> expected;
};

class Seconds : public testing::TestWithParam<SecondsCase> {};

TEST_P(Seconds, GivesTheDurationOrNothing) {
    const SecondsCase& c = GetParam();
    EXPECT_EQ(harness::parse_seconds(c.text), c.expected) << c.text;
}

// Digits past the ninth decimal are expected to be cut, not rounded: "0.0000000019" gives 1 ns,
// and "0.0000000001" comes to zero and is refused like "0". The rows for 1000000000 and 1000000001
// pin the upper limit from both sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, Seconds,
    testing::Values(SecondsCase{"1", std::chrono::seconds(1)},
                    SecondsCase{"0.5", std::chrono::milliseconds(500)},
                    SecondsCase{"007.250", std::chrono::milliseconds(7250)},
                    SecondsCase{"0.000000001", nanoseconds(1)},
                    SecondsCase{"0.0000000019", nanoseconds(1)},
                    SecondsCase{"1000000000", std::chrono::seconds(1'000'000'000)},
                    SecondsCase{"", std::nullopt}, SecondsCase{"0", std::nullopt},
                    SecondsCase{"0.0", std::nullopt}, SecondsCase{"0.0000000001", std::nullopt},
                    SecondsCase{"1000000001", std::nullopt}, SecondsCase{".5", std::nullopt},
                    SecondsCase{"1.", std::nullopt}, SecondsCase{"+1", std::nullopt},
                    SecondsCase{"-1", std::nullopt}, SecondsCase{" 1", std::nullopt},
                    SecondsCase{"1 ", std::nullopt}, SecondsCase{"1e3", std::nullopt},
                    SecondsCase{"1,5", std::nullopt}, SecondsCase{"1.2.3", std::nullopt},
                    SecondsCase{"inf", std::nullopt}));

}  // namespace
