#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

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

std::string temporary_name_beside(const std::string& path) {
    return path + "." + std::to_string(::getpid()) + ".tmp";
}

std::optional<IoError> move_into_place(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return IoError::last_os_error();
    }
    return std::nullopt;
}

void remove_output_file(const std::string& path) {
    ::unlink(path.c_str());
}

}  // namespace harness
