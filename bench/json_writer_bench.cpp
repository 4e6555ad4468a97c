// Memory of the machine-readable report writers over many events. The json writer writes each
// event as it comes and keeps nothing, so the heap it holds must not grow with the number of
// events; the junit writer keeps every result until the run ends and is measured beside it to
// show that the measurement sees growth where there is some. The heap figures are the C library
// allocator's own statistics, so they read zero in a sanitizer build, whose allocator is another.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "report/json_writer.hpp"
#include "report/junit_writer.hpp"
#include "report/output.hpp"

namespace {

using namespace std::chrono_literals;

std::size_t heap_in_use() {
    return mallinfo2().uordblks;
}

// The null device, opened for the length of a benchmark.
class NullDevice {
  public:
    NullDevice() : fd_(::open("/dev/null", O_WRONLY | O_CLOEXEC)), output_(fd_) {}
    ~NullDevice() { ::close(fd_); }
    NullDevice(const NullDevice&) = delete;
    NullDevice& operator=(const NullDevice&) = delete;
    harness::Output& output() { return output_; }

  private:
    int fd_;
    harness::Output output_;
};

// Sends `events` events to a fresh writer, alternately a test start and a failed result with an
// execution time and a line of captured output, then ends the run. Returns the largest growth
// of the heap in use, sampled every 1000 events, over what it was before the first event.
template <class Writer>
std::size_t peak_heap_growth(harness::Output& out, std::int64_t events) {
    static const harness::TestRecord record{.name = "scan::roots::overlapping_roots_record_once",
                                            .kind = harness::TestKind::unit};
    const harness::FinishedTest result{0, &record, harness::TestOutcome::failed(), 1234567ns,
                                       "thread 'scan' failed at scan.cpp:12:5:\nroots overlap\n"};
    const harness::RunTally tally;
    Writer writer(out, false);
    const std::size_t before = heap_in_use();
    std::size_t peak = before;
    writer.run_started(static_cast<std::size_t>(events / 2), std::nullopt);
    for (std::int64_t event = 0; event < events; ++event) {
        if (event % 2 == 0) {
            writer.test_started(record);
        } else {
            writer.test_finished(result, tally);
        }
        if (event % 1000 == 999) {
            peak = std::max(peak, heap_in_use());
        }
    }
    benchmark::DoNotOptimize(writer.run_finished(tally));
    return peak - before;
}

template <class Writer>
void writer_memory(benchmark::State& state) {
    NullDevice null_device;
    std::size_t growth = 0;
    for (auto _ : state) {
        growth = std::max(growth, peak_heap_growth<Writer>(null_device.output(), state.range(0)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["heap_growth_bytes"] = static_cast<double>(growth);
    state.counters["heap_growth_per_event"] =
        static_cast<double>(growth) / static_cast<double>(state.range(0));
}

BENCHMARK(writer_memory<harness::JsonWriter>)
    ->Name("json_writer_memory")
    ->ArgName("events")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(writer_memory<harness::JunitWriter>)
    ->Name("junit_writer_memory")
    ->ArgName("events")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
