// The harness's cost per test against the floor under it: a bare program that creates and joins
// the same number of threads with the same 2 MiB stacks, as many at once as the harness runs.
// Both run 10,000 empty tests' worth of threads in this process, in turns, best of several rounds;
// the harness with capture on and its default report format, its standard output on the null
// device. Prints the elapsed-time ratio (1.0 is no cost above the floor) and, beside it, the ratio
// of processor time, which a busy machine disturbs less.
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "harness/entry.hpp"
#include "side_by_side.hpp"

namespace {

constexpr std::size_t test_count = 10'000;
constexpr std::size_t stack_size = std::size_t{2} << 20;

void empty_test() {}

void* empty_thread(void*) {
    return nullptr;
}

// Creates and joins `count` threads that do nothing, at most `concurrency` alive at once.
void bare_threads(std::size_t count, std::size_t concurrency) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_size);
    std::deque<pthread_t> running;
    for (std::size_t i = 0; i < count; ++i) {
        if (running.size() == concurrency) {
            pthread_join(running.front(), nullptr);
            running.pop_front();
        }
        pthread_t thread;
        if (pthread_create(&thread, &attributes, empty_thread, nullptr) != 0) {
            std::perror("pthread_create");
            std::exit(1);
        }
        running.push_back(thread);
    }
    for (const pthread_t thread : running) {
        pthread_join(thread, nullptr);
    }
    pthread_attr_destroy(&attributes);
}

// Standard output sent to the null device for as long as this lives.
class OutputToNullDevice {
  public:
    OutputToNullDevice() : saved_(::dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        const int null_device = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ::dup2(null_device, STDOUT_FILENO);
        ::close(null_device);
    }
    ~OutputToNullDevice() {
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }
    OutputToNullDevice(const OutputToNullDevice&) = delete;
    OutputToNullDevice& operator=(const OutputToNullDevice&) = delete;

  private:
    int saved_;
};

double process_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct ProcessCpuClock {
    static double seconds() { return process_cpu_seconds(); }
};

void compare(const std::vector<harness::TestRecord>& registry, std::size_t threads) {
    std::string threads_argument = std::to_string(threads);
    std::string program = "harness_cost_bench";
    std::string option = "--test-threads";
    char* argv[] = {program.data(), option.data(), threads_argument.data(), nullptr};
    const auto harness_run = [&] {
        const OutputToNullDevice quiet;
        harness::run_main(3, argv, registry);
    };
    const auto floor_run = [&] { bare_threads(registry.size(), threads); };
    const bench::BestTimes wall = bench::best_of_interleaved(7, harness_run, floor_run);
    const bench::BestTimes cpu =
        bench::best_of_interleaved<ProcessCpuClock>(7, harness_run, floor_run);
    std::printf(
        "harness vs bare threads, %zu empty tests, %zu thread%s: %6.1f ms vs %6.1f ms  ratio %.2f"
        "  (processor time ratio %.2f)\n",
        registry.size(), threads, threads == 1 ? "" : "s", wall.ours_seconds * 1e3,
        wall.peer_seconds * 1e3, wall.ours_seconds / wall.peer_seconds,
        cpu.ours_seconds / cpu.peer_seconds);
}

}  // namespace

int main() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < test_count; ++i) {
        names.push_back("empty::test_" + std::to_string(i));
    }
    std::vector<harness::TestRecord> registry;
    for (const std::string& name : names) {
        registry.push_back(harness::TestRecord{.name = name, .test_fn = empty_test});
    }
    compare(registry, 2);
    compare(registry, 1);
}
