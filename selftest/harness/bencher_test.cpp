/*
 * Checks both modes of a Bencher: built with false it calls the routine once and has no summary,
 * built with true it repeats the routine and sums up the times. Each test calls iter before it
 * reads summary.
 */
#include "harness/bencher.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "wine.hpp"

namespace harness {
namespace {

TEST(Bencher, WithoutMeasuringTheRoutineRunsOnce) {
    Bencher bencher(false);
    int calls = 0;
    bencher.iter([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(bencher.summary().has_value());
}

TEST(Bencher, MeasuringReportsTheTimePerIteration) {
    if (selftest::running_under_wine()) {
        GTEST_SKIP() << "wine returns at once from sleeps shorter than a millisecond";
    }
    Bencher bencher(true);
    bencher.iter([] { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
    ASSERT_TRUE(bencher.summary().has_value());
    const BenchSummary& summary = *bencher.summary();
    // A sleep lasts at least as long as asked, 200 microseconds or 200'000 ns, but may last
    // longer, so only lower bounds are checked.
    EXPECT_GE(summary.median_ns, 200'000u);
    // Fifty samples of at least one call each, and the calibration before them.
    EXPECT_GE(summary.total, std::chrono::microseconds(200) * 50);
    EXPECT_GE(summary.total.count(), static_cast<std::int64_t>(summary.median_ns));
}

}  // namespace
}  // namespace harness
