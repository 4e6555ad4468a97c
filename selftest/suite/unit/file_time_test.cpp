// Windows clock readings, 100-nanosecond ticks since 1601, as the time since the Unix epoch: the
// arithmetic, the readings before the epoch, and the time count that always ends in "00".
#include "file_time.hpp"

#include <gtest/gtest.h>

#include "fixture.hpp"

namespace {

using harness::Duration;
using harness::SystemTimeError;
using scan_enumeration::duration_since_epoch_of_ticks;
using scan_enumeration::unix_epoch_ticks;

// Each row of the table goes through two steps: duration_since_epoch_of_ticks() turns the ticks
// into a duration, and scratch_dir_name() turns that duration into the time count of a name.
// Readings before the epoch have no duration and are tested apart, by the distance their error
// carries.
struct TicksCase {
    const char* name;
    std::uint64_t ticks;
    Duration since_epoch;
    const char* time_count;  // the scratch directory name's time count
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const TicksCase& ticks_case, std::ostream* out) {
    *out << ticks_case.name;
}

class TicksSinceEpoch : public testing::TestWithParam<TicksCase> {};

TEST_P(TicksSinceEpoch, AreSecondsAndHundredsOfNanoseconds) {
    const auto since = duration_since_epoch_of_ticks(GetParam().ticks);
    ASSERT_TRUE(since.has_value());
    EXPECT_EQ(since.value(), GetParam().since_epoch);
    EXPECT_EQ(scan_enumeration::scratch_dir_name(7, since.value()),
              std::string("fe-scanenum-7-") + GetParam().time_count);
}

// A second is 10000000 ticks. For "a_reading", taking off 116444736000000000 leaves
// 17659936961234567 ticks: 1765993696 seconds and 1234567 ticks, or 123456700 nanoseconds. The
// time count of "largest" no longer fits in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Readings, TicksSinceEpoch,
    testing::Values(
        TicksCase{"epoch", 116444736000000000, {0, 0}, "0"},
        TicksCase{"one_tick", 116444736000000001, {0, 100}, "100"},
        TicksCase{"one_second", 116444736010000000, {1, 0}, "1000000000"},
        TicksCase{"a_reading", 134104672961234567, {1765993696, 123456700}, "1765993696123456700"},
        TicksCase{"last_tick_of_a_second",
                  134104672969999999,
                  {1765993696, 999999900},
                  "1765993696999999900"},
        TicksCase{"largest",
                  18446744073709551615u,
                  {1833029933770, 955161500},
                  "1833029933770955161500"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TicksBeforeEpoch, AreTheClockErrorWithTheTimeBeforeIt) {
    EXPECT_EQ(duration_since_epoch_of_ticks(0).error(),
              (SystemTimeError{Duration{11644473600, 0}}));
    EXPECT_EQ(duration_since_epoch_of_ticks(unix_epoch_ticks - 1).error(),
              (SystemTimeError{Duration{0, 100}}));
    // 15000000 ticks are 1.5 seconds, held as a positive distance.
    EXPECT_EQ(duration_since_epoch_of_ticks(unix_epoch_ticks - 15000000).error(),
              (SystemTimeError{Duration{1, 500000000}}));
}

}  // namespace
