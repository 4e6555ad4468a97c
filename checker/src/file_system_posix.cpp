// The checker's file system on POSIX systems: descriptors opened relative to their directory with
// O_NOFOLLOW, directory streams, errno values.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "file_system.hpp"

namespace ferrule {
namespace {

std::error_code last_error() {
    return std::error_code(errno, std::generic_category());
}

int flags_for(DirectoryUse use) {
    return use == DirectoryUse::list ? O_RDONLY : O_PATH;
}

}  // namespace

UniqueHandle open_root_directory(const std::filesystem::path& path, std::error_code& error) {
    UniqueFd fd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        error = last_error();
    }
    return fd;
}

UniqueHandle reopen_directory(NativeHandle directory, DirectoryUse use, std::error_code& error) {
    UniqueFd fd(::openat(directory, ".", flags_for(use) | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        error = last_error();
    }
    return fd;
}

UniqueHandle open_child_directory(NativeHandle parent, const std::string& name, DirectoryUse use,
                                  std::error_code& error) {
    if (name.empty() || name == "." || name == "..") {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return UniqueFd();
    }
    UniqueFd fd(
        ::openat(parent, name.c_str(), flags_for(use) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.valid()) {
        return fd;
    }
    const int failure = errno;
    struct stat status {};
    if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode)) {
        error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    } else {
        error = std::error_code(failure, std::generic_category());
    }
    return UniqueFd();
}

UniqueHandle open_listed_directory(NativeHandle parent, const std::string& name,
                                   std::error_code& error) {
    UniqueFd fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        error = last_error();
    }
    return fd;
}

bool directory_at_fault(NativeHandle directory, const std::error_code& error) {
    // Looking up "." in a directory takes the same search permission as any other name in it.
    return error == std::errc::permission_denied &&
           ::faccessat(directory, ".", X_OK, AT_EACCESS) != 0;
}

struct DirectoryListing::State {
    DIR* stream = nullptr;

    ~State() {
        if (stream != nullptr) {
            ::closedir(stream);
        }
    }
};

DirectoryListing::DirectoryListing(UniqueHandle directory, std::error_code& error)
    : state_(std::make_unique<State>()) {
    if (error) {
        return;
    }
    state_->stream = ::fdopendir(directory.get());
    if (state_->stream == nullptr) {
        error = last_error();
        return;
    }
    directory.release();
}

DirectoryListing::DirectoryListing(DirectoryListing&&) noexcept = default;
DirectoryListing::~DirectoryListing() = default;

NativeHandle DirectoryListing::handle() const {
    return ::dirfd(state_->stream);
}

bool DirectoryListing::next(DirectoryEntry& entry, std::error_code& error) {
    errno = 0;
    const dirent* listed = ::readdir(state_->stream);
    if (listed == nullptr) {
        if (errno != 0) {
            error = last_error();
        }
        return false;
    }
    entry.name = listed->d_name;
    entry.error.clear();
    unsigned char type = listed->d_type;
    if (type == DT_UNKNOWN) {
        // The type without following a link; an entry gone since it was listed is none of the
        // types looked for.
        struct stat status {};
        if (::fstatat(::dirfd(state_->stream), listed->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                entry.error = last_error();
            }
        } else if (S_ISDIR(status.st_mode)) {
            type = DT_DIR;
        } else if (S_ISREG(status.st_mode)) {
            type = DT_REG;
        }
    }
    entry.type = type == DT_REG   ? EntryType::regular_file
                 : type == DT_DIR ? EntryType::directory
                                  : EntryType::other;
    return true;
}

FileOpening open_file_to_read(NativeHandle directory, const char* name) {
    FileOpening opening;
    // Opened without waiting, so that a FIFO put in place of a file cannot stall the scan, and
    // its type taken from what is open, before anything is read: anything but a regular file is
    // closed unread. (Asking for the type by name first would cost a lookup per file and could
    // still be outrun by a name that changes hands before the open.)
    opening.handle = UniqueFd(
        ::openat(directory, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!opening.handle.valid()) {
        opening.error = last_error();
        // What cannot be opened is reported only when it is a regular file: a socket, or a FIFO
        // without read permission, is no file to report.
        opening.result = ::fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                                 !S_ISREG(status.st_mode)
                             ? FileOpening::Result::not_a_file
                             : FileOpening::Result::open_failed;
        return opening;
    }
    if (::fstat(opening.handle.get(), &status) != 0) {
        opening.error = last_error();
        opening.result = FileOpening::Result::status_failed;
        return opening;
    }
    if (!S_ISREG(status.st_mode)) {
        opening.handle.reset();
        opening.result = FileOpening::Result::not_a_file;
        return opening;
    }
    opening.result = FileOpening::Result::regular_file;
    opening.size = static_cast<std::uint64_t>(status.st_size);
    return opening;
}

std::size_t read_some(NativeHandle file, char* buffer, std::size_t count, std::error_code& error) {
    for (;;) {
        const ssize_t read = ::read(file, buffer, count);
        if (read >= 0) {
            return static_cast<std::size_t>(read);
        }
        if (errno != EINTR) {
            error = last_error();
            return 0;
        }
    }
}

}  // namespace ferrule
