// A run of the selected tests: launching them on threads of their own, collecting their results
// in the order they finish and reporting every event to the writer.
#pragma once

#include <chrono>
#include <span>

#include "harness/test_record.hpp"
#include "options/option_stage.hpp"
#include "options/run_config.hpp"
#include "report/output.hpp"

namespace harness {

inline constexpr std::chrono::seconds long_running_notice_after{60};

struct RunSettings {
    Output& out;
    const Environment& environment;
    // How long a test runs before the long-running notice; tests of the harness shorten it.
    std::chrono::nanoseconds long_running_after = long_running_notice_after;
};

// Runs the selection of `registry` and returns true when no test failed. Throws ReportIoFailure
// when the report or the log file cannot be written; ends the process as a failure of the main
// thread for a bad TEST_THREADS value or a thread that cannot be started.
bool run_tests(const RunConfig& config, std::span<const TestRecord> registry,
               const RunSettings& settings);

}  // namespace harness
