// Running one test body and working out its outcome.
#pragma once

#include "harness/test_record.hpp"
#include "run/outcome.hpp"

namespace harness {

// Calls the record's test function (or, for a benchmark, its benchmark function with
// `bencher`), containing whatever failure it ends with, and returns the outcome by the record's
// expected-failure mode; a benchmark that passed and was measured is Measured. Time limits are
// applied by the caller.
TestOutcome run_test_body(const TestRecord& record, Bencher* bencher);

}  // namespace harness
