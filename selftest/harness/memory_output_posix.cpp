/*
 * Keeps the report in an anonymous memory file whose one descriptor serves both Output and
 * contents.
 */
#include <sys/mman.h>
#include <unistd.h>

#include "memory_output.hpp"

namespace harness {

struct MemoryOutput::File {
    int fd;
};

MemoryOutput::MemoryOutput()
    : file_(new File{memfd_create("report", MFD_CLOEXEC)}), output_(file_->fd) {}

MemoryOutput::~MemoryOutput() {
    close(file_->fd);
}

std::string MemoryOutput::contents() const {
    std::string bytes;
    char buffer[4096];
    off_t offset = 0;
    ssize_t count;
    // pread takes its own offset, so reading leaves the position where writes go on unmoved.
    while ((count = pread(file_->fd, buffer, sizeof buffer, offset)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(count));
        offset += count;
    }
    return bytes;
}

}  // namespace harness
