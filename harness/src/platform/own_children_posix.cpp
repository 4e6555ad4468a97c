#include "platform/own_children.hpp"

#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace harness {

namespace {

// A process descriptor for `id`; negative when there is none. Called through the system call,
// since the C library's header declares it without C linkage.
int open_process(pid_t id) {
    return static_cast<int>(::syscall(SYS_pidfd_open, id, 0));
}

int send_signal(int process, int signal) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, process, signal, nullptr, 0));
}

// The ids the system lists as children of this process's threads.
std::vector<pid_t> listed_children() {
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream list(task.path() / "children");
        for (pid_t child = 0; list >> child;) {
            children.push_back(child);
        }
    }
    return children;
}

// The parent of the process `child`, read from its status line; 0 when it cannot be read. The
// process name in that line is in parentheses and may hold anything, so the fields are read after
// its last closing parenthesis.
pid_t parent_of(pid_t child) {
    std::ifstream stat_file("/proc/" + std::to_string(child) + "/stat");
    std::string line;
    std::getline(stat_file, line);
    const std::size_t name_end = line.rfind(')');
    if (name_end == std::string::npos) {
        return 0;
    }
    std::istringstream fields(line.substr(name_end + 1));
    char state = 0;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

}  // namespace

void signal_own_children(int signal) {
    const pid_t self = ::getpid();
    for (const pid_t child : listed_children()) {
        const int handle = open_process(child);
        if (handle < 0) {
            continue;
        }
        // The descriptor pins the process it was opened for; only then is its parent checked.
        if (parent_of(child) == self) {
            send_signal(handle, signal);
        }
        ::close(handle);
    }
}

}  // namespace harness
