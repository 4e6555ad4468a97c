/*
 * Sends report bytes straight to a file descriptor and turns I/O errors into ReportIoFailure with
 * the activity text.
 */
#include "report/output.hpp"

#include <cstdio>
#include <mutex>

#include "platform/console_lock.hpp"
#include "platform/fd_write.hpp"
#include "platform/output_file.hpp"

namespace harness {

// The console lock is held over both the flush and the write, so no other holder of it can write
// between them.
void Output::write(std::string_view bytes) {
    std::lock_guard console(console_lock());
    if (fd_ == standard_output) {
        // Uncaptured test output waiting in the standard library's buffer goes out first.
        std::fflush(stdout);
    }
    if (auto error = write_all(fd_, bytes)) {
        throw ReportIoFailure{std::move(*error), activity_};
    }
}

namespace {

// A throw here happens while output_ is being initialised, so no OwnedFile exists and its
// destructor closes nothing.
int create_file(const std::string& path, const std::string& activity) {
    Expected<int, IoError> fd = create_output_file(path);
    if (!fd) {
        throw ReportIoFailure{fd.error(), activity};
    }
    return fd.value();
}

}  // namespace

OwnedFile::OwnedFile(const std::string& path, const FileActivities& activities)
    : output_(create_file(path, activities.creating), activities.writing) {}

OwnedFile::~OwnedFile() {
    close_output_file(output_.fd());
}

}  // namespace harness
