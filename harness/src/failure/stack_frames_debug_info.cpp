// Frames read with the compiler's backtrace library: the source file and line from debug
// information, and the symbol-table name for frames that have none.
#include <backtrace.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "failure/stack_frames.hpp"

namespace harness {

namespace {

backtrace_state* reader_state() {
    static backtrace_state* state = backtrace_create_state(
        nullptr, 1, [](void*, const char*, int) {}, nullptr);
    return state;
}

// The symbol-table name of the function holding `pc`, for frames without debug information.
const char* symbol_name(std::uintptr_t pc) {
    const char* name = nullptr;
    backtrace_syminfo(
        reader_state(), pc,
        [](void* data, std::uintptr_t, const char* symbol, std::uintptr_t, std::uintptr_t) {
            *static_cast<const char**>(data) = symbol;
        },
        [](void*, const char*, int) {}, &name);
    return name;
}

// A source file as failure reports name it. Compilers that record the compilation folder as "."
// (see cmake/project_settings.cmake) give project-relative files that start with "./".
std::string project_relative(std::string_view file) {
    if (file.starts_with("./")) {
        file.remove_prefix(2);
    }
    return std::string(file);
}

// Adds the frame of `pc` (one frame per inlined call) to the vector `data` points to.
int add_frame(void* data, std::uintptr_t pc, const char* file, int line, const char* function) {
    auto& out = *static_cast<std::vector<StackFrame>*>(data);
    out.push_back({demangled_name(function ? function : symbol_name(pc)),
                   project_relative(file ? file : ""), line});
    return 0;
}

}  // namespace

std::vector<StackFrame> current_frames() {
    std::vector<StackFrame> frames;
    backtrace_full(
        reader_state(), 0, add_frame, [](void*, const char*, int) {}, &frames);
    return frames;
}

std::vector<StackFrame> frames_at(std::span<void* const> addresses) {
    std::vector<StackFrame> frames;
    for (void* address : addresses) {
        // A return address may lie just past its caller's last instruction; one byte back lies
        // inside the call.
        backtrace_pcinfo(
            reader_state(), reinterpret_cast<std::uintptr_t>(address) - 1, add_frame,
            [](void*, const char*, int) {}, &frames);
    }
    return frames;
}

}  // namespace harness
