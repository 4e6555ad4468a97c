// The harness's own cost per test: registries of empty tests run with capture on, the report
// written to the null device.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

#include "failure/capture.hpp"
#include "report/output.hpp"
#include "report/report_writer_factory.hpp"
#include "run/run_loop.hpp"

namespace {

void empty_test() {}

// Answers every lookup with nothing, so no variable of the calling shell reaches the report writer
// through this object.
class NoEnvironment final : public harness::Environment {
  public:
    std::optional<std::string> get(std::string_view) const override { return std::nullopt; }
};

void run_empty_tests(benchmark::State& state) {
    const auto tests = static_cast<std::size_t>(state.range(0));
    const auto threads = static_cast<std::size_t>(state.range(1));
    std::vector<harness::TestRecord> registry(
        tests, harness::TestRecord{.name = "empty", .test_fn = empty_test});
    harness::RunConfig config;
    config.test_threads = threads;
    config.colour = harness::ColourMode::never;
    int null_device = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    harness::Output out(null_device);
    NoEnvironment environment;
    harness::CaptureRouting routing;
    for (auto _ : state) {
        // Built anew for each iteration and inside the timed loop, so making and destroying the
        // writer counts towards the figure.
        std::unique_ptr<harness::ReportWriter> writer =
            harness::make_report_writer(harness::WriterSetup{out, config, threads, environment});
        benchmark::DoNotOptimize(harness::run_tests(config, registry, *writer,
                                                    harness::RunSettings{.thread_count = threads}));
    }
    ::close(null_device);
    // Counts tests, not runs: 3 iterations over 10,000 tests are 30,000 items, so the items rate
    // reads as tests per second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tests));
    state.SetComplexityN(static_cast<std::int64_t>(tests));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in KiB on Linux, hence the division. It is the high mark of the whole process
    // and never falls, so a benchmark that runs after a larger one reports at least the larger
    // one's peak.
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// UseRealTime is needed because the library by default goes by the processor time of the calling
// thread, which leaves out work done on other threads.
BENCHMARK(run_empty_tests)
    ->ArgNames({"tests", "threads"})
    ->Args({10'000, 2})
    ->Args({10'000, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same on growing registries, to show the cost stays linear in the number of tests.
BENCHMARK(run_empty_tests)
    ->Name("run_empty_tests_growth")
    ->ArgNames({"tests", "threads"})
    ->Args({2'500, 2})
    ->Args({10'000, 2})
    ->Args({40'000, 2})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
