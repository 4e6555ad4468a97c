// The search for a program named without a directory on POSIX systems: the directories of PATH.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "child_process.hpp"
#include "process/child_run.hpp"

namespace scan_enumeration {

using harness::ErrorKind;
using harness::Expected;
using harness::IoError;
using harness::unexpected;

namespace {

// The search path: PATH, or the system's default path when PATH is not set.
std::string search_path() {
    if (const char* path = std::getenv("PATH")) {
        return path;
    }
    const std::size_t size = confstr(_CS_PATH, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::string fallback(size, '\0');
    confstr(_CS_PATH, fallback.data(), size);
    fallback.pop_back();
    return fallback;
}

bool is_executable_file(const std::string& candidate) {
    struct stat status {};
    return ::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(candidate.c_str(), X_OK) == 0;
}

}  // namespace

Expected<std::string, IoError> find_program(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return process::absolute_name(program);
    }
    const std::string directories = search_path();
    std::string_view rest = directories;
    while (true) {
        auto colon = rest.find(':');
        std::string_view directory = rest.substr(0, colon);
        // An empty entry names the current directory.
        std::string candidate = directory.empty() ? std::string(".") : std::string(directory);
        candidate += '/';
        candidate += program;
        if (is_executable_file(candidate)) {
            return process::absolute_name(candidate);
        }
        if (colon == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(colon + 1);
    }
    return unexpected(IoError::with_message(ErrorKind::not_found, "program not found"));
}

}  // namespace scan_enumeration
