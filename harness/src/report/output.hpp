// The destinations of the report, the log file and the report files.
#pragma once

#include <string>
#include <string_view>

#include "support/io_error.hpp"

namespace harness {

// What the harness was doing when the report or the log file met an I/O error.
inline constexpr std::string_view listing_tests = "listing tests";

// An I/O error of the report, the log file or a report file; it ends the run. Reported as
// "error: io error when ACTIVITY: ERROR".
struct ReportIoFailure {
    IoError error;
    std::string activity = std::string(listing_tests);
};

// A file descriptor the report is written to, piece by piece, without buffering.
class Output {
  public:
    // `activity`: what a failed write reports the harness was doing.
    explicit Output(int fd, std::string activity = std::string(listing_tests))
        : fd_(fd), activity_(std::move(activity)) {}
    // Writes all of `bytes` or throws ReportIoFailure.
    void write(std::string_view bytes);
    int fd() const { return fd_; }

  private:
    int fd_;
    std::string activity_;
};

// What the harness reports it was doing when a file it writes meets an I/O error.
struct FileActivities {
    std::string creating = std::string(listing_tests);
    std::string writing = std::string(listing_tests);
};

// A file created (or emptied) for writing, closed with the object.
class OwnedFile {
  public:
    // Throws ReportIoFailure when the file cannot be created.
    explicit OwnedFile(const std::string& path, const FileActivities& activities = {});
    ~OwnedFile();
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    Output& output() { return output_; }

  private:
    Output output_;
};

}  // namespace harness
