/*
 * Looks the program up first, then runs the file found and repacks what it left into the suite's
 * own type. An error from either step is handed back as it is, and a failed lookup starts no
 * child.
 */
#include "child_process.hpp"

#include "process/child_run.hpp"

namespace scan_enumeration {

using harness::Expected;
using harness::IoError;
using harness::unexpected;

Expected<CommandOutput, IoError> run_program(const std::string& program,
                                             std::span<const std::string> arguments,
                                             const std::filesystem::path& directory) {
    auto executable = find_program(program);
    if (!executable) {
        return unexpected(executable.error());
    }
    // The resolved path decides what is executed, while argument zero stays the name the caller
    // gave.
    auto output = process::run_command({.program = std::move(executable).value(),
                                        .arguments = {arguments.begin(), arguments.end()},
                                        .argument0 = program,
                                        .working_directory = directory});
    if (!output) {
        return unexpected(output.error());
    }
    return CommandOutput{output.value().exit_code, std::move(output.value().standard_output),
                         std::move(output.value().standard_error)};
}

}  // namespace scan_enumeration
