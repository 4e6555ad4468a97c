// The run configuration: everything the command line and the environment decide about a run.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "options/output_format.hpp"
#include "options/sharding.hpp"

namespace harness {

enum class RunIgnored { no, yes, only };
enum class ColourMode { auto_, always, never };

// A warn and a critical execution time; a duration reaches one when it is greater or equal.
struct TimeThreshold {
    std::chrono::nanoseconds warn;
    std::chrono::nanoseconds critical;
    bool operator==(const TimeThreshold&) const = default;
};

struct TimeOptions {
    bool error_on_excess = false;  // --ensure-time
    TimeThreshold unit = {std::chrono::milliseconds(50), std::chrono::milliseconds(100)};
    TimeThreshold integration = {std::chrono::milliseconds(500), std::chrono::milliseconds(1000)};
    TimeThreshold doctest = {std::chrono::milliseconds(500), std::chrono::milliseconds(1000)};
    bool operator==(const TimeOptions&) const = default;
};

struct RunConfig {
    std::vector<std::string> filters;
    std::vector<std::string> skip;
    bool filter_exact = false;
    RunIgnored run_ignored = RunIgnored::no;
    bool exclude_should_fail = false;
    bool run_tests = true;
    bool bench_benchmarks = false;
    bool list = false;
    std::optional<std::string> logfile;
    bool nocapture = false;
    std::optional<std::size_t> test_threads;
    ColourMode colour = ColourMode::auto_;
    std::string format = std::string(default_format);  // the name of an output format
    bool show_output = false;
    bool fail_fast = false;
    std::optional<TimeOptions>
        time_options;  // absent: execution times are neither shown nor enforced
    bool shuffle = false;
    std::optional<std::uint64_t> shuffle_seed;
    // The one shard of the selected tests to run; all of them when absent.
    std::optional<Shard> shard;
    // The json listing names each test's kind, time limit, exclusive group and whether it runs
    // alone (TEST_LIST_ATTRIBUTES), for the discovery of test engines.
    bool list_attributes = false;
    bool operator==(const RunConfig&) const = default;
};

}  // namespace harness
