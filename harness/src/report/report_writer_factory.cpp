#include "report/report_writer_factory.hpp"

#include "report/fan_out_writer.hpp"
#include "report/json_writer.hpp"
#include "report/junit_writer.hpp"
#include "report/log_file.hpp"
#include "report/pretty_writer.hpp"
#include "report/terse_writer.hpp"

namespace harness {

namespace {

std::unique_ptr<ReportWriter> make_format_writer(const WriterSetup& setup) {
    const RunConfig& config = setup.config;
    switch (config.format) {
        case OutputFormat::terse:
            return std::make_unique<TerseWriter>(setup.out, console_colour(setup),
                                                 setup.thread_count, config.show_output);
        case OutputFormat::json:
            return std::make_unique<JsonWriter>(setup.out, config.show_output);
        case OutputFormat::junit:
            return std::make_unique<JunitWriter>(setup.out, config.show_output);
        case OutputFormat::pretty:
            break;
    }
    return std::make_unique<PrettyWriter>(setup.out, console_colour(setup), setup.thread_count,
                                          config.show_output, config.time_options);
}

}  // namespace

std::unique_ptr<ReportWriter> make_report_writer(const WriterSetup& setup) {
    std::unique_ptr<ReportWriter> format_writer = make_format_writer(setup);
    if (!setup.config.logfile) {
        return format_writer;
    }
    auto writers = std::make_unique<FanOutWriter>();
    writers->add(std::make_unique<LogFile>(*setup.config.logfile));
    writers->add(std::move(format_writer));
    return writers;
}

}  // namespace harness
