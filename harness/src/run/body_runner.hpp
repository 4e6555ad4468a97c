// Running one test body and working out its outcome.
#pragma once

#include "harness/test_record.hpp"
#include "run/outcome.hpp"

namespace harness {

// Calls the record's test function (or, for a benchmark, its benchmark function with
// `bencher`), containing whatever failure it ends with, and returns the outcome by the record's
// expected-failure mode; a benchmark that passed and was measured is Measured. Time limits are
// applied by the caller. A body whose thread is ended under it (pthread_exit, a cancellation)
// never returns: the end is reported as the test's failure and the unwinding goes on through the
// caller, which then hands over thread_end_outcome.
TestOutcome run_test_body(const TestRecord& record, Bencher* bencher);

// The outcome of a test whose thread was ended under it: a failure with the message "test thread
// ended without returning", by the record's expected-failure mode.
TestOutcome thread_end_outcome(const TestRecord& record);

}  // namespace harness
