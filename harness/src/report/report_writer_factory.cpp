/*
 * Builds the writer that receives a run's events, combining the console report with the log file
 * and report files asked for.
 */
#include "report/report_writer_factory.hpp"

#include "report/fan_out_writer.hpp"
#include "report/log_file.hpp"
#include "report/report_files.hpp"
#include "report/report_formats.hpp"

namespace harness {

std::unique_ptr<ReportWriter> make_report_writer(const WriterSetup& setup) {
    std::unique_ptr<ReportWriter> format_writer =
        report_format(setup.config.format).make_writer(setup);
    const std::vector<ReportFileRequest> report_files = requested_report_files(setup.environment);
    // With nothing beside the console report, its writer is returned directly, without a fan-out.
    if (!setup.config.logfile && report_files.empty()) {
        return format_writer;
    }
    auto writers = std::make_unique<FanOutWriter>();
    if (setup.config.logfile) {
        // Creating the log file or a report file can throw, which ends the set-up before a writer
        // is returned.
        writers->add(std::make_unique<LogFile>(*setup.config.logfile));
    }
    for (const ReportFileRequest& request : report_files) {
        writers->add(make_report_file_writer(request, setup));
    }
    writers->add(std::move(format_writer));
    return writers;
}

}  // namespace harness
