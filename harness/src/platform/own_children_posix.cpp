#include "platform/own_children.hpp"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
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

// The ids that the list file `path` holds.
void read_children(const std::filesystem::path& path, std::vector<pid_t>& children) {
    std::ifstream list(path);
    for (pid_t child = 0; list >> child;) {
        children.push_back(child);
    }
}

// The ids the system lists as children of this process's threads.
std::vector<pid_t> listed_children() {
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        read_children(task.path() / "children", children);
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

// A process descriptor of a child confirmed to be this process's own, closed with the object.
class OwnChild {
  public:
    explicit OwnChild(int descriptor) : descriptor_(descriptor) {}
    OwnChild(OwnChild&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    OwnChild& operator=(OwnChild&&) = delete;
    OwnChild(const OwnChild&) = delete;
    OwnChild& operator=(const OwnChild&) = delete;
    ~OwnChild() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }

    void signal(int signal) const { send_signal(descriptor_, signal); }
    // Waits until the child has ended or `deadline` has passed; true when it has ended.
    bool ended_by(std::chrono::steady_clock::time_point deadline) const {
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry{descriptor_, POLLIN, 0};
            const int ready =
                ::poll(&entry, 1, static_cast<int>(std::max<long long>(0, left.count())));
            // A signal handled meanwhile cuts the wait short; the wait goes on to the deadline.
            if (ready >= 0 || errno != EINTR) {
                return ready > 0;
            }
        }
    }

  private:
    int descriptor_;
};

// The children of `ids` that are still this process's own.
std::vector<OwnChild> own_children_among(const std::vector<pid_t>& ids) {
    const pid_t self = ::getpid();
    std::vector<OwnChild> children;
    for (const pid_t id : ids) {
        const int descriptor = open_process(id);
        if (descriptor < 0) {
            continue;
        }
        OwnChild child(descriptor);
        // The descriptor pins the process it was opened for; only then is its parent checked.
        if (parent_of(id) == self) {
            children.push_back(std::move(child));
        }
    }
    return children;
}

}  // namespace

void end_children_of_thread(unsigned long thread, std::chrono::milliseconds grace) {
    std::vector<pid_t> ids;
    read_children(std::filesystem::path("/proc/self/task") / std::to_string(thread) / "children",
                  ids);
    const std::vector<OwnChild> children = own_children_among(ids);
    for (const OwnChild& child : children) {
        child.signal(SIGTERM);
    }
    const auto deadline = std::chrono::steady_clock::now() + grace;
    for (const OwnChild& child : children) {
        if (!child.ended_by(deadline)) {
            child.signal(SIGKILL);
        }
    }
}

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
