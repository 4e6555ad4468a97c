// Tests whose thread crashed: the result the run reports for such a test before the crash ends
// the process.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "harness/test_record.hpp"
#include "platform/fatal_handlers.hpp"
#include "run/outcome.hpp"
#include "run/time_limit.hpp"

namespace harness {

// The failure message of a test whose thread crashed by `fault`: "crashed: SIGSEGV".
std::string crash_message(const FatalFault& fault);

// Takes the output the test captured before the crash, with BACKTRACE set adds the stack that its
// thread recorded at the fault where the platform records one, ends the children the test's
// thread started (stop signal, then kill after the grace period) and returns the test's result:
// failed with the crash message and that output, whatever failure the test expected, since the
// crash ends the process.
FinishedTest crash_result(std::size_t test_id, const TestRecord& record, WatchedTest& watched,
                          const FatalFault& fault,
                          std::optional<std::chrono::nanoseconds> exec_time);

}  // namespace harness
