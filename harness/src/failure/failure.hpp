// What travels from a failed check to the boundary of the running test.
#pragma once

#include <string>

#include "harness/check.hpp"

namespace harness {

// Deliberately not derived from std::exception, so that no handler for ordinary exceptions in a
// test body can swallow a failed check.
struct TestFailure {
    std::string message;
};

// Writes the failure report for the current thread: into its capture buffer while it captures,
// else to standard error. Never throws.
void report_failure(std::string_view message, SourcePosition position) noexcept;

}  // namespace harness
