// Stack traces for failure reports.
#pragma once

#include <span>
#include <string>

#include "platform/environment.hpp"

namespace harness {

enum class BacktraceMode { none, short_, full };

// The mode the BACKTRACE setting of `environment` asks for: none when it is not set or is "0",
// full when it is "full", short for any other value.
BacktraceMode backtrace_mode(const Environment& environment);

// The mode of the process's own BACKTRACE setting, read at the first call of the process and kept.
BacktraceMode backtrace_mode();

// The frames of the calling thread, one entry per frame. In short mode the frames of the failure
// machinery and those below the test's boundary are left out.
std::string backtrace_text(BacktraceMode mode);

// The frames of the return addresses `addresses` (innermost first, recorded on any thread), as
// backtrace_text writes them.
std::string backtrace_text(std::span<void* const> addresses, BacktraceMode mode);

// The trace of `addresses` as a failure report shows it: "stack backtrace:", the frames and, in
// short mode, the note on the details left out. Empty in mode none or without addresses.
std::string backtrace_report(std::span<void* const> addresses, BacktraceMode mode);

}  // namespace harness
