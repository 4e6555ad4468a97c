// The report writer of a run: its output format's writer, after the log file's when there is one.
#pragma once

#include <memory>

#include "options/run_config.hpp"
#include "report/output.hpp"
#include "run/report_writer.hpp"

namespace harness {

// Whether the console report is coloured: always, never, or (auto) when capture is on and
// standard output is a terminal.
bool colour_decision(const RunConfig& config);

// Throws ReportIoFailure when the log file cannot be created.
std::unique_ptr<ReportWriter> make_report_writer(const RunConfig& config, Output& out,
                                                 std::size_t thread_count);

}  // namespace harness
