#include "running_child_posix.hpp"

#include <sys/wait.h>

#include <cerrno>
#include <csignal>

namespace process {

using harness::Expected;
using harness::IoError;
using harness::unexpected;

RunningChild::~RunningChild() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

Expected<ChildExit, IoError> RunningChild::wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) {
            // Not a child to be waited for (any more): nothing is left to kill or wait for.
            pid_ = -1;
            return unexpected(IoError::last_os_error());
        }
    }
    pid_ = -1;
    if (WIFEXITED(status)) {
        return ChildExit{WEXITSTATUS(status), std::nullopt};
    }
    return ChildExit{std::nullopt,
                     WIFSIGNALED(status) ? std::optional(WTERMSIG(status)) : std::nullopt};
}

}  // namespace process
