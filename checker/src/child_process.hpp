#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ferrule {

// What a finished child process left behind.
struct ProcessResult {
    std::optional<int> exit_code;    // absent when a signal ended the process (never on Windows)
    std::optional<int> term_signal;  // the signal that ended it, if any
    std::string out;                 // everything written to standard output
    std::string err;                 // everything written to standard error
};

// Runs `program` (a bare name is looked up on PATH; on Windows with the extensions of PATHEXT, and
// a name with a directory part is used as it is) with `args` in the directory `cwd`, without a
// shell, with standard input from the null device, and both output streams collected in full. On
// POSIX systems the child starts with every signal at its default action and none blocked; on
// Windows it inherits no handle but its three standard ones, and its arguments are quoted so that
// its own splitting of the command line gives them back. Both streams are drained together, so a
// child that fills one pipe while we wait on the other cannot stall. Waits for the child before
// returning.
//
// Throws std::system_error when the process cannot be started (errc::no_such_file_or_directory
// when the program does not exist) or when reading its output fails.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& cwd);

}  // namespace ferrule
