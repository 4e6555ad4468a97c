/*
 * Turns a command line and a table of test records into a listing, a help text or a test run, and
 * the outcome into an exit status. Control passes from `run_main` to `run_entry`, which checks and
 * parses the arguments, and from there to `list_or_run`. Failures come back either as a status or
 * as an exception that `run_main` catches. Only status 0 is returned to the caller; any other ends
 * the process.
 */
#include "harness/entry.hpp"

#include <string>
#include <vector>

#include "failure/capture.hpp"
#include "failure/failure.hpp"
#include "harness/check.hpp"
#include "options/hard_timeout.hpp"
#include "options/help_text.hpp"
#include "options/option_stage.hpp"
#include "options/thread_count.hpp"
#include "platform/command_line.hpp"
#include "platform/end_process.hpp"
#include "platform/fd_write.hpp"
#include "platform/process_environment.hpp"
#include "report/listing.hpp"
#include "report/output.hpp"
#include "report/protocol_files.hpp"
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
std::vector<std::string> arguments_after_program_name(std::vector<std::string> command_line) {
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i < command_line.size(); ++i) {
        std::string& argument = command_line[i];
        // Checked before the move below, and for index 0 too, so the number in the message is the
        // position in the full command line.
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
    if (auto error = write_all(standard_output, help_text(program_name, output_formats()))) {
        fail_test("failed printing to {}: {}", "stdout", debug(*error));
    }
}

// Lists or runs; true when nothing failed.
bool list_or_run(const RunConfig& config, std::span<const TestRecord> registry,
                 const Environment& environment) {
    Output out(standard_output);
    if (config.logfile) {
        out.write("warning: `--logfile` is deprecated");
    }
    // Listing returns before capture, fault routing, the thread count, the time limit and the
    // protocol files are set up, so none of them plays a part in it.
    if (config.list) {
        list_tests(config, registry, out);
        return true;
    }
    // Declared outside the `if` so that the routing, when there is one, lasts until this function
    // returns. Locals go in reverse order, so the writer is destroyed before the routing and
    // before `out`.
    std::optional<CaptureRouting> routing;
    if (!config.nocapture) {
        routing.emplace();
    }
    const FaultRouting faults;
    const std::size_t threads = thread_count(config, environment);
    const std::optional<std::chrono::nanoseconds> limit = hard_timeout(environment);
    ProtocolFiles protocol_files(environment);
    std::unique_ptr<ReportWriter> writer =
        make_report_writer(WriterSetup{out, config, threads, environment});
    const bool success = run_tests(config, registry, *writer,
                                   RunSettings{.thread_count = threads, .hard_timeout = limit});
    // Reached only when `run_tests` returns, with failed tests or without; an exception skips it.
    protocol_files.run_ended();
    return success;
}

int run_entry(int argc, char** argv, std::span<const TestRecord> registry) {
    std::vector<std::string> command_line = command_line_arguments(argc, argv);
    // Copied before the command line is moved from on the next line; an empty command line gives
    // an empty name.
    const std::string program_name = command_line.empty() ? "" : command_line.front();
    std::vector<std::string> arguments = arguments_after_program_name(std::move(command_line));
    ProcessEnvironment environment;
    OptionStageResult options = parse_options(arguments, environment, output_formats());
    if (std::holds_alternative<HelpRequested>(options)) {
        print_help(program_name);
        return 0;
    }
    // An option error is written here as one line and returned as a status, while the failure
    // below goes through `fail_test` and reaches `run_main` as an exception.
    if (const auto* error = std::get_if<OptionError>(&options)) {
        write_best_effort(standard_error, "error: " + error->message + "\n");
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
    keep_running_on_broken_pipes();
    // Starts as a failure, so only a normal return from `run_entry` can make it 0.
    int status = failure_status;
    try {
        status = run_entry(argc, argv, registry);
    } catch (const TestFailure&) {
        // The failure report of the main thread is already on standard error.
        status = failure_status;
    } catch (const ReportIoFailure& failure) {
        // Goes to standard error because standard output may be the very stream that failed.
        write_best_effort(standard_error, "error: io error when " + failure.activity + ": " +
                                              debug_text(failure.error) + "\n");
        status = failure_status;
    }
    // By now `run_entry` has returned or unwound, so its locals and those of `list_or_run` are
    // already destroyed when the process ends.
    if (status != 0) {
        end_process(status);
    }
    return status;
}

}  // namespace harness
