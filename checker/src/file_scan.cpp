#include "file_scan.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <system_error>

#include "below_root.hpp"
#include "stack_thread.hpp"
#include "unique_fd.hpp"

namespace ferrule {
namespace {

// Files handed to a thread at a time: neighbours in sorted order share directories.
constexpr std::size_t kBatchFiles = 64;

// The smallest read buffer: kept from file to file, it rarely needs to grow.
constexpr std::size_t kMinBufferBytes = std::size_t{64} << 10;

// Scanning needs little stack; asked for explicitly, so that a low stack limit does not shrink it.
constexpr std::size_t kScanStackBytes = std::size_t{1} << 20;

FileScan failed(int code, FileScan::Outcome outcome = FileScan::Outcome::unreadable) {
    FileScan result;
    result.outcome = outcome;
    result.error = std::error_code(code, std::generic_category());
    return result;
}

// Errors that mean the path no longer names a regular file reachable without links.
bool names_no_file(int code) {
    return code == ELOOP || code == ENOENT || code == ENOTDIR;
}

// What became of a file whose directory or name failed with `code`, given the directory
// `dir_fd` that holds it.
FileScan failed_in(int dir_fd, int code) {
    if (names_no_file(code)) {
        return FileScan{};
    }
    return failed(code, directory_at_fault(dir_fd, code) ? FileScan::Outcome::unreachable
                                                         : FileScan::Outcome::unreadable);
}

// Scans `paths[begin, end)` into `results`, opening directories through `cursor`.
void scan_range(const std::vector<std::string>& paths, std::size_t begin, std::size_t end,
                DirectoryCursor& cursor, std::vector<char>& buffer,
                std::vector<FileScan>& results) {
    for (std::size_t i = begin; i < end; ++i) {
        const std::string& path = paths[i];
        const std::size_t slash = path.rfind('/');
        const std::string_view dir = slash == std::string::npos
                                         ? std::string_view()
                                         : std::string_view(path).substr(0, slash);
        std::error_code error;
        std::string_view at_fault;
        const int dir_fd = cursor.enter(dir, error, at_fault);
        if (error) {
            // A directory on the way that is a link or is gone leaves the file out; one that
            // cannot be opened (descriptors running out, say) or searched is reported.
            if (!names_no_file(error.value())) {
                results[i] = failed(error.value(), FileScan::Outcome::unreachable);
                results[i].directory = at_fault;
            }
            continue;
        }
        results[i] =
            scan_file(dir_fd, path.c_str() + (slash == std::string::npos ? 0 : slash + 1), buffer);
        if (results[i].outcome == FileScan::Outcome::unreachable) {
            results[i].directory = dir;
        }
    }
}

}  // namespace

FileScan scan_file(int dir_fd, const char* name, std::vector<char>& buffer) {
    // Opened without waiting, so that a FIFO put in place of a file cannot stall the scan, and
    // its type taken from what is open, before anything is read: anything but a regular file is
    // closed unread. (Asking for the type by name first would cost a lookup per file and could
    // still be outrun by a name that changes hands before the open.)
    const UniqueFd fd(
        ::openat(dir_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!fd.valid()) {
        const int code = errno;
        // What cannot be opened is reported only when it is a regular file: a socket, or a FIFO
        // without read permission, is no file to report.
        if (::fstatat(dir_fd, name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISREG(status.st_mode)) {
            return FileScan{};
        }
        return failed_in(dir_fd, code);
    }
    if (::fstat(fd.get(), &status) != 0) {
        return failed(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return FileScan{};
    }
    // A file larger than the limit is read no further than the binary check looks. Any other
    // file takes one read into a buffer a byte larger than the file: a short read of a regular
    // file is its end, and only a file that has grown since it was measured fills the buffer.
    const auto size = static_cast<std::size_t>(status.st_size);
    const std::size_t limit = size > kMaxTextBytes ? kBinaryProbeBytes : kMaxTextBytes + 1;
    buffer.resize(std::max({buffer.size(), kMinBufferBytes, std::min(limit, size + 1)}));
    std::size_t length = 0;
    while (length < limit) {
        if (length == buffer.size()) {
            buffer.resize(std::min(limit, 2 * buffer.size()));
        }
        const std::size_t room = std::min(limit, buffer.size()) - length;
        const ssize_t count = ::read(fd.get(), buffer.data() + length, room);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failed(errno);
        }
        length += static_cast<std::size_t>(count);
        if (static_cast<std::size_t>(count) < room) {
            break;
        }
    }
    FileScan result;
    const std::string_view text(buffer.data(), length);
    if (looks_binary(text)) {
        result.outcome = FileScan::Outcome::binary;
    } else if (length >= limit) {
        result.outcome = FileScan::Outcome::too_large;
    } else {
        result.outcome = FileScan::Outcome::text;
        result.tags = scan_tags(text);
    }
    return result;
}

std::vector<FileScan> scan_files(int root_fd, const std::vector<std::string>& paths,
                                 unsigned threads) {
    std::vector<FileScan> results(paths.size());
    std::atomic<std::size_t> next_batch{0};
    const auto work = [&] {
        DirectoryCursor cursor(root_fd);
        std::vector<char> buffer;
        for (;;) {
            const std::size_t begin = next_batch.fetch_add(1) * kBatchFiles;
            if (begin >= paths.size()) {
                return;
            }
            scan_range(paths, begin, std::min(begin + kBatchFiles, paths.size()), cursor, buffer,
                       results);
        }
    };
    // Each file's result has a slot of its own, so the threads share nothing but the batch count,
    // and the order of the results does not depend on which thread was faster.
    const std::size_t wanted = std::min<std::size_t>(threads, paths.size() / kBatchFiles + 1);
    std::deque<StackThread> helpers;
    for (std::size_t i = 1; i < wanted; ++i) {
        try {
            helpers.emplace_back(kScanStackBytes, work);
        } catch (const std::system_error&) {
            break;  // fewer threads do the same work
        }
    }
    work();
    for (StackThread& helper : helpers) {
        helper.join();
    }
    return results;
}

}  // namespace ferrule
