// The benchmark driver a benchmark record's function receives.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace harness {

// What a measured benchmark reports: nanoseconds per iteration.
struct BenchSummary {
    std::uint64_t median_ns = 0;
    // The spread of the samples: the slowest sample's time per iteration minus the fastest's.
    std::uint64_t deviation_ns = 0;
    // All time spent in the measured routine.
    std::chrono::nanoseconds total{0};
    bool operator==(const BenchSummary&) const = default;
};

class Bencher {
  public:
    // Measuring runs the routine in timed samples; otherwise the routine runs once, as a test.
    explicit Bencher(bool measure) : measure_(measure) {}

    // Runs `routine` repeatedly and records its time per iteration. A value the routine returns
    // is kept alive so that the work producing it is not optimised away.
    template <class Routine>
    void iter(Routine&& routine) {
        if (!measure_) {
            call(routine);
            return;
        }
        using Clock = std::chrono::steady_clock;
        auto batch = [&](std::uint64_t iterations) {
            Clock::time_point start = Clock::now();
            for (std::uint64_t i = 0; i < iterations; ++i) {
                call(routine);
            }
            return std::chrono::nanoseconds(Clock::now() - start);
        };
        // Grow the batch until one takes a millisecond, so that clock reads do not dominate.
        std::uint64_t iterations = 1;
        std::chrono::nanoseconds total{0};
        for (std::chrono::nanoseconds time = batch(1);
             time < std::chrono::milliseconds(1) && iterations < (std::uint64_t{1} << 40);
             time = batch(iterations)) {
            total += time;
            iterations *= 2;
        }
        std::vector<std::uint64_t> per_iteration;
        for (int sample = 0; sample < samples; ++sample) {
            std::chrono::nanoseconds time = batch(iterations);
            total += time;
            per_iteration.push_back(static_cast<std::uint64_t>(time.count()) / iterations);
        }
        std::sort(per_iteration.begin(), per_iteration.end());
        summary_ = BenchSummary{per_iteration[samples / 2],
                                per_iteration.back() - per_iteration.front(), total};
    }

    // The measurement, once `iter` has measured.
    const std::optional<BenchSummary>& summary() const { return summary_; }

  private:
    static constexpr int samples = 50;

    template <class Routine>
    static void call(Routine& routine) {
        if constexpr (std::is_void_v<std::invoke_result_t<Routine&>>) {
            routine();
        } else {
            auto value = routine();
            asm volatile("" : : "r,m"(value) : "memory");
        }
    }

    bool measure_;
    std::optional<BenchSummary> summary_;
};

}  // namespace harness
