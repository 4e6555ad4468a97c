// Time limits of tests: what the main thread needs to end a test that runs past its limit while
// the test's thread goes on, and the result it reports for such a test.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

#include "failure/capture.hpp"
#include "harness/test_record.hpp"
#include "platform/thread_trace.hpp"
#include "run/outcome.hpp"

namespace harness {

// What a test's thread shares with the main thread while the test runs. Held jointly, so that
// the main thread can read the output captured so far and leave the thread running on its own.
struct WatchedTest {
    CaptureBuffer output;
    // The system's number of the test's thread, set when the thread starts; 0 until then.
    std::atomic<unsigned long> thread_number{0};
    // Where the test's thread records its stack when asked for a trace.
    TraceSlot trace;
};

// The record's own limit, else the run's default; none when neither is set.
std::optional<std::chrono::nanoseconds> time_limit_of(
    const TestRecord& record, std::optional<std::chrono::nanoseconds> run_default);

// The failure message of a test that ran past `limit`, with the limit in seconds as the
// machine-readable reports write durations: "test ran past its time limit of 0.5s".
std::string time_limit_message(std::chrono::nanoseconds limit);

// Takes the output the test has captured up to now, with BACKTRACE set adds the stack trace of
// the test's thread where the platform gives it, ends the children the test's thread started
// (stop signal, then kill after the grace period) and returns the test's result: failed with the
// time-limit message and that output. The test's thread is left running; whatever it prints or
// hands over later is not reported.
FinishedTest time_limit_result(std::size_t test_id, const TestRecord& record, WatchedTest& watched,
                               std::chrono::nanoseconds limit,
                               std::optional<std::chrono::nanoseconds> exec_time);

}  // namespace harness
