// The destinations of the report and the log file.
#pragma once

#include <string>
#include <string_view>

#include "support/io_error.hpp"

namespace harness {

// An I/O error of the report or the log file; it ends the run.
struct ReportIoFailure {
    IoError error;
};

// A file descriptor the report is written to, piece by piece, without buffering.
class Output {
  public:
    explicit Output(int fd) : fd_(fd) {}
    // Writes all of `bytes` or throws ReportIoFailure.
    void write(std::string_view bytes);
    int fd() const { return fd_; }

  private:
    int fd_;
};

// A file created (or emptied) for writing, closed with the object.
class OwnedFile {
  public:
    // Throws ReportIoFailure when the file cannot be created.
    explicit OwnedFile(const std::string& path);
    ~OwnedFile();
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    Output& output() { return output_; }

  private:
    Output output_;
};

}  // namespace harness
