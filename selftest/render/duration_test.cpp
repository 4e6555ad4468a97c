/*
 * Checks how a duration of whole seconds and remaining nanoseconds is built, rendered and derived
 * from a clock reading. The table of examples feeds hand-made durations to the renderer, and the
 * later tests start from chrono values. A reading before the epoch comes back as an error that
 * carries the distance as a positive duration, so its text relies on the same rendering.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/clock_error.hpp"
#include "support/duration.hpp"
#include "support/render.hpp"

namespace {

using namespace std::chrono_literals;

struct DurationCase {
    harness::Duration duration;
    std::string rendering;
};

// Prints the raw fields, so that a failure shows the input independently of the rendering under
// test.
void PrintTo(const DurationCase& c, std::ostream* os) {
    *os << c.duration.seconds << "s " << c.duration.nanoseconds << "ns";
}

class DurationRendering : public testing::TestWithParam<DurationCase> {};

TEST_P(DurationRendering, PicksTheUnitAndTrimsTheFraction) {
    EXPECT_EQ(harness::debug_text(GetParam().duration), GetParam().rendering);
}

// The largest unit that gives a nonzero whole part is chosen, and trailing zeros of the fraction
// are dropped: 1 s and 100 ns has the fraction 000000100, which leaves 1.0000001s. Nothing is
// rounded up, so 999,999,999 ns stays 999.999999ms. The last case has the largest 64-bit second
// count, whose digits a double could not hold.
INSTANTIATE_TEST_SUITE_P(
    Examples, DurationRendering,
    testing::Values(DurationCase{{1, 500'000'000}, "1.5s"}, DurationCase{{2, 0}, "2s"},
                    DurationCase{{1, 100}, "1.0000001s"}, DurationCase{{0, 250'000'000}, "250ms"},
                    DurationCase{{0, 1'500}, "1.5\u00B5s"}, DurationCase{{0, 100}, "100ns"},
                    DurationCase{{0, 0}, "0ns"}, DurationCase{{0, 999}, "999ns"},
                    DurationCase{{0, 1'000}, "1\u00B5s"}, DurationCase{{0, 1'000'000}, "1ms"},
                    DurationCase{{0, 999'999'999}, "999.999999ms"},
                    DurationCase{{0, 1'000'001}, "1.000001ms"},
                    DurationCase{{3, 999'999'999}, "3.999999999s"},
                    DurationCase{{18446744073709551615u, 1}, "18446744073709551615.000000001s"}));

TEST(DurationOf, SplitsNanosecondsIntoSecondsAndRest) {
    EXPECT_EQ(harness::Duration::of(1500ms), (harness::Duration{1, 500'000'000}));
    EXPECT_EQ(harness::Duration::of(999ns), (harness::Duration{0, 999}));
    EXPECT_EQ(harness::Duration::of(0ns), (harness::Duration{0, 0}));
}

TEST(ClockError, RendersTheAmountBeforeTheEpoch) {
    const auto reading = std::chrono::system_clock::time_point{} - 1500ms;
    const auto result = harness::duration_since_epoch(reading);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), (harness::SystemTimeError{{1, 500'000'000}}));
    EXPECT_EQ(harness::debug_text(result.error()), "SystemTimeError(1.5s)");
}

// With a clock that counts signed 64-bit nanoseconds, the earliest reading is -2^63 ns. Its
// magnitude, 9223372036854775808, does not fit the signed type, so plain negation would overflow.
TEST(ClockError, EarliestReadingIsMeasuredWithoutOverflow) {
    const auto result = harness::duration_since_epoch(std::chrono::system_clock::time_point::min());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(harness::debug_text(result.error()), "SystemTimeError(9223372036.854775808s)");
}

// The epoch itself is the boundary and counts as a success with a zero duration.
TEST(ClockError, ReadingsFromTheEpochOnAreDurations) {
    const auto epoch = std::chrono::system_clock::time_point{};
    ASSERT_TRUE(harness::duration_since_epoch(epoch).has_value());
    EXPECT_EQ(harness::duration_since_epoch(epoch).value(), (harness::Duration{0, 0}));
    const auto later = harness::duration_since_epoch(epoch + 90s + 7ns);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later.value(), (harness::Duration{90, 7}));
}

}  // namespace
