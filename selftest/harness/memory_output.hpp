// A report destination whose bytes a test can read back: an anonymous in-memory file.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "report/output.hpp"

namespace harness {

// Owns an in-memory file that an Output writes to and contents() reads back in full, as often as a
// test likes.
class MemoryOutput {
  public:
    MemoryOutput() : fd_(memfd_create("report", MFD_CLOEXEC)), output_(fd_) {}
    ~MemoryOutput() { close(fd_); }
    MemoryOutput(const MemoryOutput&) = delete;
    MemoryOutput& operator=(const MemoryOutput&) = delete;

    Output& output() { return output_; }

    std::string contents() const {
        std::string bytes;
        char buffer[4096];
        off_t offset = 0;
        ssize_t count;
        // pread takes its own offset and leaves the file position alone, so reading does not
        // disturb later writes.
        while ((count = pread(fd_, buffer, sizeof buffer, offset)) > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
            offset += count;
        }
        return bytes;
    }

  private:
    // Must stay declared before output_, which is constructed from it.
    int fd_;
    Output output_;
};

}  // namespace harness
