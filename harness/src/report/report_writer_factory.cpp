#include "report/report_writer_factory.hpp"

#include <unistd.h>

#include "report/fan_out_writer.hpp"
#include "report/json_writer.hpp"
#include "report/junit_writer.hpp"
#include "report/log_file.hpp"
#include "report/pretty_writer.hpp"
#include "report/terse_writer.hpp"

namespace harness {

bool colour_decision(const RunConfig& config) {
    switch (config.color) {
        case ColourMode::always:
            return true;
        case ColourMode::never:
            return false;
        case ColourMode::auto_:
            break;
    }
    return !config.nocapture && ::isatty(STDOUT_FILENO) == 1;
}

namespace {

std::unique_ptr<ReportWriter> make_format_writer(const RunConfig& config, Output& out,
                                                 std::size_t thread_count) {
    switch (config.format) {
        case OutputFormat::terse:
            return std::make_unique<TerseWriter>(out, colour_decision(config), thread_count,
                                                 config.show_output);
        case OutputFormat::json:
            return std::make_unique<JsonWriter>(out, config.show_output);
        case OutputFormat::junit:
            return std::make_unique<JunitWriter>(out, config.show_output);
        case OutputFormat::pretty:
            break;
    }
    return std::make_unique<PrettyWriter>(out, colour_decision(config), thread_count,
                                          config.show_output, config.time_options);
}

}  // namespace

std::unique_ptr<ReportWriter> make_report_writer(const RunConfig& config, Output& out,
                                                 std::size_t thread_count) {
    std::unique_ptr<ReportWriter> format_writer = make_format_writer(config, out, thread_count);
    if (!config.logfile) {
        return format_writer;
    }
    auto writers = std::make_unique<FanOutWriter>();
    writers->add(std::make_unique<LogFile>(*config.logfile));
    writers->add(std::move(format_writer));
    return writers;
}

}  // namespace harness
