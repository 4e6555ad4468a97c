// Running a built executable of the project and collecting what it printed and how it ended.
#pragma once

#include <optional>
#include <string>

#include "process/child_run.hpp"

namespace selftest {

using ChildCommand = process::ChildCommand;

struct ChildResult {
    std::string out;
    std::string err;
    // The exit status when the child exited; absent when a signal ended it.
    std::optional<int> status;
    // The signal that ended the child, if one did.
    std::optional<int> signal;
};

// Runs the child as the project's runner does (the null device as standard input, both output
// streams read side by side until both end, then the child waited for). Fails the calling
// GoogleTest test on system errors.
ChildResult run_child(const ChildCommand& command);

}  // namespace selftest
