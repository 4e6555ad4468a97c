#include "failure/backtrace.hpp"

#include <backtrace.h>
#include <cxxabi.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/process_environment.hpp"

namespace harness {

namespace {

struct Frame {
    std::string function;
    std::string file;
    int line = 0;
};

std::string demangled(const char* name) {
    if (name == nullptr) {
        return "<unknown>";
    }
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> text(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(name);
}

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

std::vector<Frame> current_frames() {
    std::vector<Frame> frames;
    backtrace_full(
        reader_state(), 0,
        [](void* data, std::uintptr_t pc, const char* file, int line, const char* function) {
            auto& out = *static_cast<std::vector<Frame>*>(data);
            out.push_back(
                {demangled(function ? function : symbol_name(pc)), file ? file : "", line});
            return 0;
        },
        [](void*, const char*, int) {}, &frames);
    return frames;
}

// The harness itself (check primitives, the failure hook, the test runner) lives under harness/
// and in the harness namespace; a frame without debug information is known by its name alone.
bool is_machinery(const Frame& frame) {
    if (!frame.file.empty()) {
        return frame.file.starts_with("harness/");
    }
    // The qualified name follows the return type, if the name shows one.
    std::string_view name = frame.function;
    name = name.substr(0, name.find('('));
    std::size_t at = name.find("harness::");
    return at != std::string_view::npos && (at == 0 || name[at - 1] == ' ');
}

}  // namespace

BacktraceMode backtrace_mode(const Environment& environment) {
    const std::optional<std::string> setting = environment.get("BACKTRACE");
    if (!setting || *setting == "0") {
        return BacktraceMode::none;
    }
    return *setting == "full" ? BacktraceMode::full : BacktraceMode::short_;
}

BacktraceMode backtrace_mode() {
    // 0: not read yet; otherwise 1 + the mode.
    static std::atomic<int> stored{0};
    int value = stored.load();
    if (value == 0) {
        const BacktraceMode mode = backtrace_mode(ProcessEnvironment());
        int expected = 0;
        stored.compare_exchange_strong(expected, 1 + static_cast<int>(mode));
        value = stored.load();
    }
    return static_cast<BacktraceMode>(value - 1);
}

std::string backtrace_text(BacktraceMode mode) {
    std::vector<Frame> frames = current_frames();
    std::size_t begin = 0;
    std::size_t end = frames.size();
    if (mode == BacktraceMode::short_) {
        while (begin < end && is_machinery(frames[begin])) {
            ++begin;
        }
        // The next harness frame below the test's own frames is the one that called the test
        // body; it and the frames below it are the thread's start-up.
        for (std::size_t i = begin; i < end; ++i) {
            if (is_machinery(frames[i])) {
                end = i;
                break;
            }
        }
    }
    std::string text;
    for (std::size_t i = begin; i < end; ++i) {
        text += "  ";
        text += std::to_string(i - begin);
        text += ": ";
        text += frames[i].function;
        text += '\n';
        if (!frames[i].file.empty()) {
            text += "             at ";
            text += frames[i].file;
            text += ':';
            text += std::to_string(frames[i].line);
            text += '\n';
        }
    }
    return text;
}

}  // namespace harness
