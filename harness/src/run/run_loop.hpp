// A run of the selected tests: launching them on threads of their own, collecting their results
// in the order they finish and reporting every event to the writer.
#pragma once

#include <chrono>
#include <optional>
#include <span>

#include "harness/test_record.hpp"
#include "options/run_config.hpp"
#include "run/report_writer.hpp"

namespace harness {

inline constexpr std::chrono::seconds long_running_notice_after{60};

struct RunSettings {
    // How many tests run at the same time; 1 runs them one after another on the main thread.
    std::size_t thread_count = 1;
    // How long a test runs before the long-running notice; tests of the harness shorten it.
    std::chrono::nanoseconds long_running_after = long_running_notice_after;
    // The time limit of a test without one of its own; none by default.
    std::optional<std::chrono::nanoseconds> hard_timeout = std::nullopt;
};

// Runs the selection of `registry`, reporting every event to `writer`, and returns what the
// writer says at the end: true when no test failed. Throws the writer's ReportIoFailure; ends
// the process as a failure of the main thread for a thread that cannot be started.
bool run_tests(const RunConfig& config, std::span<const TestRecord> registry, ReportWriter& writer,
               const RunSettings& settings);

}  // namespace harness
