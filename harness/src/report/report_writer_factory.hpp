// The report writer of a run: its output format's writer, after the log file's when there is one
// and the report files' the environment asks for.
#pragma once

#include <memory>

#include "report/writer_setup.hpp"
#include "run/report_writer.hpp"

namespace harness {

// Throws ReportIoFailure when the log file or a report file cannot be created; a temporary file
// made for a report file before that is removed again.
std::unique_ptr<ReportWriter> make_report_writer(const WriterSetup& setup);

}  // namespace harness
