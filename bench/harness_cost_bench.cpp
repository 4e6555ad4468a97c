// The harness's cost per test against the floor under it: a bare program that creates and joins
// the same number of threads with the same 2 MiB stacks, as many at once as the harness runs.
// Both run 10,000 empty tests' worth of threads in this process, in turns, best of several rounds;
// the harness with capture on and its default report format, its standard output on the null
// device. Prints the elapsed-time ratio (1.0 is no cost above the floor) and, beside it, the ratio
// of processor time, which a busy machine disturbs less. Then the same with each side a whole
// process of its own, this program started again: start-up, registration and exit included.
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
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

// Runs this program again as a process of its own with `arguments`, its standard output on the
// null device, and waits for its end.
void run_as_process(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "harness_cost_bench: %s ended with status %d\n", arguments[1].c_str(),
                     status);
        std::exit(1);
    }
}

// The same comparison with each side a whole process: its start, set-up and end included.
void compare_processes(std::size_t threads) {
    const std::string count = std::to_string(threads);
    const auto harness_run = [&] {
        run_as_process({"harness_cost_bench", "--harness-process", count});
    };
    const auto floor_run = [&] { run_as_process({"harness_cost_bench", "--bare-process", count}); };
    const bench::BestTimes best = bench::best_of_interleaved(9, harness_run, floor_run);
    std::printf(
        "whole process, harness vs bare threads, %zu empty tests, %zu thread%s: %6.1f ms vs "
        "%6.1f ms  ratio %.2f\n",
        test_count, threads, threads == 1 ? "" : "s", best.ours_seconds * 1e3,
        best.peer_seconds * 1e3, best.ours_seconds / best.peer_seconds);
}

}  // namespace

// Without arguments, the comparisons; with "--harness-process N" or "--bare-process N", one side
// of a whole-process comparison at N threads.
int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--bare-process") {
        bare_threads(test_count, std::stoul(argv[2]));
        return 0;
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < test_count; ++i) {
        names.push_back("empty::test_" + std::to_string(i));
    }
    std::vector<harness::TestRecord> registry;
    for (const std::string& name : names) {
        registry.push_back(harness::TestRecord{.name = name, .test_fn = empty_test});
    }
    if (argc == 3 && std::string_view(argv[1]) == "--harness-process") {
        char option[] = "--test-threads";
        char* harness_argv[] = {argv[0], option, argv[2], nullptr};
        return harness::run_main(3, harness_argv, registry);
    }
    compare(registry, 2);
    compare(registry, 1);
    compare_processes(2);
    compare_processes(1);
}
