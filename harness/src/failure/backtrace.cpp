#include "failure/backtrace.hpp"

#include <atomic>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "failure/stack_frames.hpp"
#include "platform/process_environment.hpp"

namespace harness {

namespace {

// The harness itself (check primitives, the failure hook, the test runner) lives under harness/
// and in the harness namespace; a frame without debug information is known by its name alone.
bool is_machinery(const StackFrame& frame) {
    if (!frame.file.empty()) {
        // Windows compilers may record the folder with either separator.
        return frame.file.starts_with("harness/") || frame.file.starts_with("harness\\");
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

namespace {

std::string frames_text(const std::vector<StackFrame>& frames, BacktraceMode mode) {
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

}  // namespace

std::string backtrace_text(BacktraceMode mode) {
    return frames_text(current_frames(), mode);
}

std::string backtrace_text(std::span<void* const> addresses, BacktraceMode mode) {
    return frames_text(frames_at(addresses), mode);
}

std::string backtrace_report(std::span<void* const> addresses, BacktraceMode mode) {
    if (mode == BacktraceMode::none || addresses.empty()) {
        return {};
    }
    std::string text = "stack backtrace:\n" + backtrace_text(addresses, mode);
    if (mode == BacktraceMode::short_) {
        text +=
            "note: Some details are omitted, run with `BACKTRACE=full` for a verbose "
            "backtrace.\n";
    }
    return text;
}

}  // namespace harness
