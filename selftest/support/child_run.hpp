// Running a built executable of the project and collecting what it printed and how it ended.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace selftest {

struct ChildResult {
    std::string out;
    std::string err;
    // The exit status when the child exited; absent when a signal ended it.
    std::optional<int> status;
    // The signal that ended the child, if one did.
    std::optional<int> signal;
};

struct ChildCommand {
    std::string program = {};
    std::vector<std::string> arguments = {};  // after the program name
    // The program name the child sees; empty: `program`.
    std::string argument0 = {};
    // Variables set (or, with no value, removed) on top of this process's environment.
    std::map<std::string, std::optional<std::string>> environment = {};
    std::string working_directory = {};  // empty: this process's
    // A file that receives standard output instead of a pipe (then `out` stays empty).
    std::string stdout_file = {};
    // Close the reading end of standard output at once, as a reader that went away would.
    bool stdout_reader_gone = false;
};

// Runs the child with the null device as standard input, reading both output streams side by
// side until both end, then waits for it. Fails the calling GoogleTest test on system errors.
ChildResult run_child(const ChildCommand& command);

}  // namespace selftest
