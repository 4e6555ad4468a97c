// Running a program as a child process and collecting what it leaves: both output streams in
// full and how it ended.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/expected.hpp"
#include "support/io_error.hpp"

namespace process {

struct ChildCommand {
    // The file to execute (UTF-8), used without any search. A relative name is taken from this
    // process's directory, not from the child's working directory.
    std::string program = {};
    std::vector<std::string> arguments = {};  // after the program name
    // The program name the child sees; empty: `program`.
    std::string argument0 = {};
    // Variables set (or, with no value, removed) on top of this process's environment; with none,
    // the environment is passed on exactly as it is.
    std::map<std::string, std::optional<std::string>> environment = {};
    std::filesystem::path working_directory = {};  // empty: this process's
    // A file that receives standard output instead of a pipe, created or emptied (the collected
    // standard output then stays empty).
    std::filesystem::path stdout_file = {};
    // Close the reading end of standard output before the child starts, as a reader that went
    // away would: the child's writes to it then fail (on POSIX systems the child gets SIGPIPE).
    bool stdout_reader_gone = false;
};

struct ChildOutput {
    std::string standard_output;
    std::string standard_error;
    // The exit code when the child exited; absent when a signal ended it. On Windows it is always
    // present: the code the system reports, its 32 bits taken as a signed number.
    std::optional<int> exit_code;
    // The signal that ended the child, if one did (never on Windows).
    std::optional<int> signal;
};

// `name` made absolute from this process's directory. A child changes its directory before its
// program is loaded, so a relative program name is made absolute first.
harness::Expected<std::string, harness::IoError> absolute_name(const std::string& name);

// Starts the command with the null device as standard input and one pipe for each output stream.
// On POSIX systems the child starts with every signal at its default disposition and none blocked
// (whatever this process ignores or blocks); on Windows it inherits only those three handles, and
// its arguments are quoted so that the child's own splitting of its command line gives them back
// exactly. Both pipes are read side by side until both have ended, so that a child that fills one
// while the other is being read is never stuck; then the child is waited for. Errors of starting,
// reading or waiting come back as the I/O error; an exit code other than 0 is no error here.
// Every descriptor or handle opened here is closed on every path, and the child is always waited
// for: one whose output can no longer be read is killed first, so that no error path waits on it
// forever.
harness::Expected<ChildOutput, harness::IoError> run_command(const ChildCommand& command);

}  // namespace process
