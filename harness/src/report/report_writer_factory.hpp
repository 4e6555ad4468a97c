// The report writer of a run: its output format's writer, after the log file's when there is one.
#pragma once

#include <memory>

#include "report/writer_setup.hpp"
#include "run/report_writer.hpp"

namespace harness {

// Throws ReportIoFailure when the log file cannot be created.
std::unique_ptr<ReportWriter> make_report_writer(const WriterSetup& setup);

}  // namespace harness
