/*
 * Walks slash-separated relative paths one component at a time from an open root descriptor, so
 * that no symbolic link is followed and no ".." climbs out. O_NOFOLLOW guards just the last
 * component of a path, hence a separate openat for each name. One route opens a directory afresh
 * from the root; the cursor instead keeps the chain of open directories between calls and reopens
 * only what differs from the previous path.
 */
#include "below_root.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ferrule {
namespace {

// Opens the directory `name` in the directory `parent` without following a link.
UniqueFd open_child_directory(int parent, const std::string& name, int flags,
                              std::error_code& error) {
    // A doubled or leading slash yields an empty name, so such paths fail here as not found.
    if (name.empty() || name == "." || name == "..") {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return UniqueFd();
    }
    UniqueFd fd(::openat(parent, name.c_str(), flags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.valid()) {
        return fd;
    }
    // Saved first because fstatat below may overwrite errno.
    const int failure = errno;
    struct stat status {};
    // With O_DIRECTORY set, the open can report a link as ENOTDIR, so the entry itself is looked
    // at to tell a link from a plain file.
    if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode)) {
        error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    } else {
        error = std::error_code(failure, std::generic_category());
    }
    return UniqueFd();
}

std::vector<std::string> split(std::string_view relative) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        names.emplace_back(relative.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace

std::size_t path_depth(std::string_view relative) {
    return relative.empty()
               ? 0
               : static_cast<std::size_t>(std::count(relative.begin(), relative.end(), '/')) + 1;
}

bool directory_at_fault(int dir_fd, int code) {
    // Looking up "." in a directory takes the same search permission as any other name in it.
    return code == EACCES && ::faccessat(dir_fd, ".", X_OK, AT_EACCESS) != 0;
}

UniqueFd open_directory_below(int root_fd, std::string_view relative, int flags,
                              std::error_code& error) {
    error.clear();
    const std::vector<std::string> names = split(relative);
    // Opening "." gives a descriptor separate from the caller's; an empty `relative` returns just
    // this one.
    UniqueFd fd(::openat(root_fd, ".", flags | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        error = std::error_code(errno, std::generic_category());
        return fd;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The directories on the way are only passed through; the last one gets `flags`.
        const int step = i + 1 == names.size() ? flags : O_PATH;
        fd = open_child_directory(fd.get(), names[i], step, error);
        if (error) {
            return UniqueFd();
        }
    }
    return fd;
}

int DirectoryCursor::enter(std::string_view relative, std::error_code& error,
                           std::string_view& at_fault) {
    error.clear();
    // Keep the open directories that `relative` passes through too.
    std::size_t kept = 0;
    while (kept < ends_.size()) {
        const std::size_t end = ends_[kept];
        // The end must fall on a component boundary: with "a/b" open, "a/bc" shares only "a".
        const bool shared = relative.size() >= end &&
                            relative.substr(0, end) == std::string_view(path_).substr(0, end) &&
                            (relative.size() == end || relative[end] == '/');
        if (!shared) {
            break;
        }
        ++kept;
    }
    // The three stay in step: fds_[i] is the directory named by the first ends_[i] bytes of path_.
    fds_.resize(kept);
    ends_.resize(kept);
    path_.resize(kept == 0 ? 0 : ends_.back());
    std::size_t start = kept == 0 ? 0 : ends_.back() + 1;
    while (start < relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        const int parent = fds_.empty() ? root_fd_ : fds_.back().get();
        UniqueFd fd = open_child_directory(parent, std::string(relative.substr(start, end - start)),
                                           O_PATH, error);
        if (error) {
            const std::size_t parent_end = start == 0 ? 0 : start - 1;
            // If "b" in "a/b/c" fails, this is "a" when "a" denies search, otherwise "a/b"; an
            // empty result means the root. It views the caller's `relative`.
            at_fault =
                relative.substr(0, directory_at_fault(parent, error.value()) ? parent_end : end);
            // Directories opened so far stay recorded, so a later call can reuse them.
            return -1;
        }
        fds_.push_back(std::move(fd));
        path_ = relative.substr(0, end);
        ends_.push_back(end);
        start = end + 1;
    }
    // The descriptor stays owned by the cursor, and a later call may drop it.
    return fds_.empty() ? root_fd_ : fds_.back().get();
}

}  // namespace ferrule
