/*
 * Repeats `write` on the bytes still left until none remain or a call fails.
 */
#include "platform/fd_write.hpp"

#include <unistd.h>

#include <cerrno>

namespace harness {

std::optional<IoError> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // The signal came before any byte was written, so the same bytes are tried again.
            if (errno == EINTR) {
                continue;
            }
            return IoError::last_os_error();
        }
        // Treated as an error, since retrying could loop forever.
        if (written == 0) {
            return IoError::with_message(ErrorKind::write_zero, "failed to write whole buffer");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

void write_best_effort(int fd, std::string_view bytes) {
    static_cast<void>(write_all(fd, bytes));
}

}  // namespace harness
