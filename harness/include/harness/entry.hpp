// The suite's front door: a suite's main hands its arguments and its registry to run_main.
#pragma once

#include <span>

#include "harness/test_record.hpp"

namespace harness {

// Runs the harness over `registry` and returns the process exit status (0); every other outcome
// (option errors, failed tests, I/O errors) ends the process with status 101 itself.
int run_main(int argc, char** argv, std::span<const TestRecord> registry);

}  // namespace harness
