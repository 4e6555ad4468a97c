// Stack traces for failure reports.
#pragma once

#include <string>

namespace harness {

enum class BacktraceMode { none, short_, full };

// The mode the BACKTRACE variable asks for, read at the first call of the process and kept.
BacktraceMode backtrace_mode();

// The frames of the calling thread, one entry per frame. In short mode the frames of the failure
// machinery and those below the test's boundary are left out.
std::string backtrace_text(BacktraceMode mode);

}  // namespace harness
