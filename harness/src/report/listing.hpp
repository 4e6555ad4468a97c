// --list: the selected tests written instead of run.
#pragma once

#include <span>

#include "harness/test_record.hpp"
#include "options/run_config.hpp"
#include "report/output.hpp"

namespace harness {

// Writes the listing of the selection in the configured format. Throws ReportIoFailure when the
// log file cannot be created or a line cannot be written.
void list_tests(const RunConfig& config, std::span<const TestRecord> registry, Output& out);

}  // namespace harness
