/*
 * Turns the command line into one run of the check: the arguments pick the output format, the
 * current directory becomes the project root, and what `run_check` returns becomes the exit
 * status. Arguments are judged from left to right, and the first one not understood ends the
 * program before the directory is looked up.
 */
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "check_command.hpp"
#include "standard_streams.hpp"

namespace {

constexpr std::string_view kUsage =
    "Usage: ferrule check [--json]\n"
    "\n"
    "Reads ferrule.toml in the current directory, collects the tags [stage->REQ-ID] from the\n"
    "files under its scan roots and reports evidence and findings.\n"
    "\n"
    "Options:\n"
    "  --json      print the report as one JSON document\n"
    "  -h, --help  print this help\n"
    "\n"
    "Exit status: 0 no findings, 1 findings, 2 usage, manifest or git error.\n";

// Returns the exit status so that callers can report and leave in one `return`. The usage goes to
// stderr here, but to stdout when asked for.
int usage_error(const std::string& message) {
    std::cerr << "error[usage_error]: " << message << "\n\n" << kUsage;
    return ferrule::kExitError;
}

}  // namespace

int main(int argc, char** argv) {
    ferrule::use_binary_standard_streams();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        return usage_error("no command given");
    }
    if (args.front() == "-h" || args.front() == "--help") {
        std::cout << kUsage;
        return ferrule::kExitClean;
    }
    if (args.front() != "check") {
        return usage_error("unknown command '" + std::string(args.front()) + "'");
    }
    ferrule::OutputFormat format = ferrule::OutputFormat::text;
    // Starts at 1 because `args[0]` is the command itself; a repeated `--json` changes nothing.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--json") {
            format = ferrule::OutputFormat::json;
        } else {
            return usage_error("unknown option '" + std::string(args[i]) + "' for check");
        }
    }
    std::error_code error;
    const std::filesystem::path root = std::filesystem::current_path(error);
    if (error) {
        std::cerr << "error[io_error]: cannot determine the current directory: " << error.message()
                  << "\n";
        return ferrule::kExitError;
    }
    return ferrule::run_check(root, format, std::cout, std::cerr);
}
