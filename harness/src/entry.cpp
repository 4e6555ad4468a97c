#include "harness/entry.hpp"

#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "failure/capture.hpp"
#include "failure/failure.hpp"
#include "harness/check.hpp"
#include "options/help_text.hpp"
#include "options/option_stage.hpp"
#include "options/thread_count.hpp"
#include "platform/end_process.hpp"
#include "platform/fd_write.hpp"
#include "platform/process_environment.hpp"
#include "report/listing.hpp"
#include "report/output.hpp"
#include "report/report_formats.hpp"
#include "report/report_writer_factory.hpp"
#include "run/run_loop.hpp"
#include "support/lossy_text.hpp"
#include "support/utf8.hpp"

namespace harness {

namespace {

constexpr int failure_status = 101;

// The arguments after the program name; every argument, the program name included, must be
// valid text.
std::vector<std::string> arguments_after_program_name(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        std::string argument = argv[i];
        if (!is_valid_utf8(argument)) {
            fail_test("command-line argument {} is not valid UTF-8 text: {}", i,
                      debug(lossy_text(argument)));
        }
        if (i > 0) {
            arguments.push_back(std::move(argument));
        }
    }
    return arguments;
}

void print_help(std::string_view program_name) {
    if (auto error = write_all(STDOUT_FILENO, help_text(program_name, output_formats()))) {
        fail_test("failed printing to {}: {}", "stdout", debug(*error));
    }
}

// Lists or runs; true when nothing failed.
bool list_or_run(const RunConfig& config, std::span<const TestRecord> registry,
                 const Environment& environment) {
    Output out(STDOUT_FILENO);
    if (config.logfile) {
        out.write("warning: `--logfile` is deprecated");
    }
    if (config.list) {
        list_tests(config, registry, out);
        return true;
    }
    std::optional<CaptureRouting> routing;
    if (!config.nocapture) {
        routing.emplace();
    }
    const std::size_t threads = thread_count(config, environment);
    std::unique_ptr<ReportWriter> writer =
        make_report_writer(WriterSetup{out, config, threads, environment});
    return run_tests(config, registry, *writer, RunSettings{.thread_count = threads});
}

int run_entry(int argc, char** argv, std::span<const TestRecord> registry) {
    std::vector<std::string> arguments = arguments_after_program_name(argc, argv);
    ProcessEnvironment environment;
    OptionStageResult options = parse_options(arguments, environment, output_formats());
    if (std::holds_alternative<HelpRequested>(options)) {
        print_help(argc > 0 ? argv[0] : "");
        return 0;
    }
    if (const auto* error = std::get_if<OptionError>(&options)) {
        write_best_effort(STDERR_FILENO, "error: " + error->message + "\n");
        return failure_status;
    }
    if (const auto* failure = std::get_if<MainThreadFailure>(&options)) {
        fail_test("{}", failure->message);
    }
    return list_or_run(std::get<RunConfig>(options), registry, environment) ? 0 : failure_status;
}

}  // namespace

int run_main(int argc, char** argv, std::span<const TestRecord> registry) {
    // A closed standard output is then an I/O error of the report, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    int status = failure_status;
    try {
        status = run_entry(argc, argv, registry);
    } catch (const TestFailure&) {
        // The failure report of the main thread is already on standard error.
        status = failure_status;
    } catch (const ReportIoFailure& failure) {
        write_best_effort(STDERR_FILENO, "error: io error when listing tests: " +
                                             debug_text(failure.error) + "\n");
        status = failure_status;
    }
    if (status != 0) {
        end_process(status);
    }
    return status;
}

}  // namespace harness
