// Running a program as a child process and collecting everything it leaves: its exit code and the
// full contents of both output streams.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "support/expected.hpp"
#include "support/io_error.hpp"

namespace scan_enumeration {

struct CommandOutput {
    // Absent when a signal ended the child; always present on Windows.
    std::optional<int> exit_code;
    std::string standard_output;
    std::string standard_error;
};

// The absolute path of the file to execute for `program`: a name with a directory part names it
// without any search; a bare name is looked up in the directories of PATH, and is the error
// "program not found" (NotFound) when no directory holds an executable file of that name. On POSIX
// systems a directory part is a "/", an empty PATH entry is the current directory and the file
// must be executable. On Windows "/", "\" and a drive's ":" make a directory part, PATH's entries
// are separated by ";" and the file is the name with one of the extensions of PATHEXT.
harness::Expected<std::string, harness::IoError> find_program(const std::string& program);

// Runs `program` (found as `find_program` finds it) with `arguments` in `directory`, without a
// shell, with the suite's environment, the null device as standard input, one pipe for each output
// stream and (on POSIX systems) every signal at its default disposition. Both pipes are read side
// by side until both have ended, so a child that fills one while the other is being waited on is
// never stuck; then the child is waited for. Errors of starting, reading or waiting come back as
// the I/O error; an exit code other than 0 is no error here.
harness::Expected<CommandOutput, harness::IoError> run_program(
    const std::string& program, std::span<const std::string> arguments,
    const std::filesystem::path& directory);

}  // namespace scan_enumeration
