#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>

#include "platform/command_line.hpp"
#include "platform/system_text.hpp"

namespace harness {

namespace {

struct LocalFree {
    void operator()(wchar_t** arguments) const { ::LocalFree(arguments); }
};

}  // namespace

// The arguments are split from the process's UTF-16 command line: the ones main received are in
// the system's narrow code page, which need not hold every character.
std::vector<std::string> command_line_arguments(int argc, char** argv) {
    int count = 0;
    std::unique_ptr<wchar_t*[], LocalFree> wide(::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (!wide) {
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        arguments.push_back(utf8_of_system_text(wide[i]));
    }
    return arguments;
}

// A write to a closed pipe fails with an error on Windows; nothing ends the process.
void keep_running_on_broken_pipes() {}

}  // namespace harness
