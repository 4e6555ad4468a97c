// Running one test body and working out its outcome.
#pragma once

#include "harness/test_record.hpp"
#include "test_outcome.hpp"

namespace harness {

// Calls the record's test function, containing whatever failure it ends with, and returns the
// outcome by the record's expected-failure mode (time limits are applied by the caller).
TestOutcome run_test_body(const TestRecord& record);

}  // namespace harness
