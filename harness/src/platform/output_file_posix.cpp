#include <fcntl.h>
#include <unistd.h>

#include "platform/output_file.hpp"

namespace harness {

Expected<int, IoError> create_output_file(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return unexpected(IoError::last_os_error());
    }
    return fd;
}

void close_output_file(int fd) {
    ::close(fd);
}

}  // namespace harness
