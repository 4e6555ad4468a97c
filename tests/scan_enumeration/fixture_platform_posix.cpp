// The fixture's platform on POSIX systems: TMPDIR, the system clock, open(2) and write(2).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <system_error>

#include "fixture_platform.hpp"
#include "process/unique_fd.hpp"

namespace scan_enumeration {

using harness::Done;
using harness::ErrorKind;
using harness::Expected;
using harness::IoError;
using harness::unexpected;

std::uint32_t process_id() {
    return static_cast<std::uint32_t>(::getpid());
}

Expected<harness::Duration, harness::SystemTimeError> time_since_epoch() {
    return harness::duration_since_epoch(std::chrono::system_clock::now());
}

// TMPDIR when it is set and not empty, else /tmp, made absolute.
Expected<std::filesystem::path, IoError> temporary_directory() {
    const char* setting = std::getenv("TMPDIR");
    // The null test comes first because getenv gives null for an unset variable, which must not be
    // dereferenced.
    std::filesystem::path directory = setting && *setting ? setting : "/tmp";
    std::error_code error;
    // A relative setting is resolved against the current directory: "scratch" under /work becomes
    // /work/scratch. The error_code overload reports failure without throwing.
    directory = std::filesystem::absolute(directory, error);
    if (error) {
        return unexpected(IoError::os(error.value()));
    }
    return directory;
}

Expected<Done, IoError> make_directories(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    // The call's bool result is false for a directory that already exists, so only the error code
    // tells failure.
    if (error) {
        return unexpected(IoError::os(error.value()));
    }
    return Done{};
}

Expected<Done, IoError> write_contents(const std::filesystem::path& path,
                                       std::string_view contents) {
    // The parent directory must already exist, since O_CREAT makes only the file. Empty contents
    // still leave an empty file.
    process::UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file.valid()) {
        return unexpected(IoError::last_os_error());
    }
    while (!contents.empty()) {
        ssize_t written = ::write(file.get(), contents.data(), contents.size());
        if (written < 0) {
            // A signal arrived before any byte was written, so the same bytes are tried again.
            if (errno == EINTR) {
                continue;
            }
            return unexpected(IoError::last_os_error());
        }
        // Without this exit the loop would never end, as nothing would be removed from the
        // contents.
        if (written == 0) {
            return unexpected(
                IoError::with_message(ErrorKind::write_zero, "failed to write whole buffer"));
        }
        // A write may be partial: 4 of 10 bytes written leaves 6 for the next pass.
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return Done{};
}

}  // namespace scan_enumeration
