// The frames of the calling thread's stack, innermost first, as failure reports name them. Two
// readers provide them; the build picks one (see harness/cmake/backtrace_library.cmake).
#pragma once

#include <span>
#include <string>
#include <vector>

namespace harness {

struct StackFrame {
    // The demangled function name; "<unknown>" when nothing names the frame.
    std::string function;
    // The source file and line from debug information; empty and 0 without it.
    std::string file;
    int line = 0;
};

std::vector<StackFrame> current_frames();

// The frames of the return addresses `addresses`, innermost first, as recorded on a thread that
// may be another than the calling one.
std::vector<StackFrame> frames_at(std::span<void* const> addresses);

// The demangled form of a symbol name; the name itself when it is not mangled, "<unknown>" for
// no name.
std::string demangled_name(const char* name);

}  // namespace harness
