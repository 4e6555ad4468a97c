/*
 * Sends bytes straight to a file descriptor under the console lock and turns I/O errors into
 * exceptions.
 */
#include "report/output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "platform/console_lock.hpp"
#include "platform/fd_write.hpp"

namespace harness {

void Output::write(std::string_view bytes) {
    // Held across both the flush and the write, so that another holder of the lock cannot put text
    // between them.
    std::lock_guard console(console_lock());
    if (fd_ == STDOUT_FILENO) {
        // Uncaptured test output waiting in the standard library's buffer goes out first.
        std::fflush(stdout);
    }
    if (auto error = write_all(fd_, bytes)) {
        throw ReportIoFailure{std::move(*error)};
    }
}

namespace {

int create_file(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw ReportIoFailure{IoError::last_os_error()};
    }
    return fd;
}

}  // namespace

// If create_file throws, construction fails and the destructor does not run, so it has no invalid
// descriptor to close.
OwnedFile::OwnedFile(const std::string& path) : output_(create_file(path)) {}

OwnedFile::~OwnedFile() {
    ::close(output_.fd());
}

}  // namespace harness
