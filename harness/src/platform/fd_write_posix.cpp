#include <unistd.h>

#include <cerrno>

#include "platform/fd_write.hpp"

namespace harness {

static_assert(standard_output == STDOUT_FILENO && standard_error == STDERR_FILENO);

std::optional<IoError> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return IoError::last_os_error();
        }
        if (written == 0) {
            return IoError::with_message(ErrorKind::write_zero, "failed to write whole buffer");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

}  // namespace harness
