// The log file of a run: one line per finished test.
#pragma once

#include "report/output.hpp"
#include "run/outcome.hpp"

namespace harness {

// "ok NAME", "failed: MESSAGE NAME", ... with " <1.234s>" when the result has an execution time.
std::string run_log_line(const FinishedTest& result);

}  // namespace harness
