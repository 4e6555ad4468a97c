/*
 * Makes the writer of the configured format and returns it directly, or behind a fan-out together
 * with a log file.
 */
#include "report/report_writer_factory.hpp"

#include "report/fan_out_writer.hpp"
#include "report/log_file.hpp"
#include "report/report_formats.hpp"

namespace harness {

std::unique_ptr<ReportWriter> make_report_writer(const WriterSetup& setup) {
    std::unique_ptr<ReportWriter> format_writer =
        report_format(setup.config.format).make_writer(setup);
    if (!setup.config.logfile) {
        return format_writer;
    }
    auto writers = std::make_unique<FanOutWriter>();
    // If creating the log file throws, the unique pointers release the writers made so far.
    writers->add(std::make_unique<LogFile>(*setup.config.logfile));
    writers->add(std::move(format_writer));
    return writers;
}

}  // namespace harness
