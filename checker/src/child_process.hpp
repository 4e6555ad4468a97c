#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ferrule {

// What a finished child process left behind.
struct ProcessResult {
    std::optional<int> exit_code;    // absent when a signal ended the process
    std::optional<int> term_signal;  // the signal that ended it, if any
    std::string out;                 // everything written to standard output
    std::string err;                 // everything written to standard error
};

// Runs `program` (a bare name is looked up on PATH) with `args` in the directory `cwd`, without a
// shell, with standard input from /dev/null, every signal at its default action and none blocked,
// and both output streams collected in full. Both
// streams are drained together, so a child that fills one pipe while we wait on the other cannot
// stall. Waits for the child before returning.
//
// Throws std::system_error when the process cannot be started (errc::no_such_file_or_directory
// when the program does not exist) or when reading its output fails.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& cwd);

}  // namespace ferrule
