#include "file_scan.hpp"

#include <algorithm>
#include <atomic>
#include <deque>
#include <system_error>

#include "below_root.hpp"
#include "file_system.hpp"
#include "stack_thread.hpp"

namespace ferrule {
namespace {

// Files handed to a thread at a time: neighbours in sorted order share directories.
constexpr std::size_t kBatchFiles = 64;

// The smallest read buffer: kept from file to file, it rarely needs to grow.
constexpr std::size_t kMinBufferBytes = std::size_t{64} << 10;

// Scanning needs little stack; asked for explicitly, so that a low stack limit does not shrink it.
constexpr std::size_t kScanStackBytes = std::size_t{1} << 20;

FileScan failed(const std::error_code& error,
                FileScan::Outcome outcome = FileScan::Outcome::unreadable) {
    FileScan result;
    result.outcome = outcome;
    result.error = error;
    return result;
}

// Errors that mean the path no longer names a regular file reachable without links.
bool names_no_file(const std::error_code& error) {
    return error == std::errc::too_many_symbolic_link_levels ||
           error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

// What became of a file whose directory or name failed with `error`, given the directory
// `directory` that holds it.
FileScan failed_in(NativeHandle directory, const std::error_code& error) {
    if (names_no_file(error)) {
        return FileScan{};
    }
    return failed(error, directory_at_fault(directory, error) ? FileScan::Outcome::unreachable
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
        const NativeHandle directory = cursor.enter(dir, error, at_fault);
        if (error) {
            // A directory on the way that is a link or is gone leaves the file out; one that
            // cannot be opened (descriptors running out, say) or searched is reported.
            if (!names_no_file(error)) {
                results[i] = failed(error, FileScan::Outcome::unreachable);
                results[i].directory = at_fault;
            }
            continue;
        }
        results[i] = scan_file(directory,
                               path.c_str() + (slash == std::string::npos ? 0 : slash + 1), buffer);
        if (results[i].outcome == FileScan::Outcome::unreachable) {
            results[i].directory = dir;
        }
    }
}

}  // namespace

FileScan scan_file(NativeHandle directory, const char* name, std::vector<char>& buffer) {
    const FileOpening opening = open_file_to_read(directory, name);
    switch (opening.result) {
        case FileOpening::Result::regular_file:
            break;
        case FileOpening::Result::not_a_file:
            return FileScan{};
        case FileOpening::Result::open_failed:
            return failed_in(directory, opening.error);
        case FileOpening::Result::status_failed:
            return failed(opening.error);
    }
    // A file larger than the limit is read no further than the binary check looks. Any other
    // file takes one read into a buffer a byte larger than the file: a short read of a regular
    // file is its end, and only a file that has grown since it was measured fills the buffer.
    const auto size = static_cast<std::size_t>(opening.size);
    const std::size_t limit = size > kMaxTextBytes ? kBinaryProbeBytes : kMaxTextBytes + 1;
    buffer.resize(std::max({buffer.size(), kMinBufferBytes, std::min(limit, size + 1)}));
    std::size_t length = 0;
    while (length < limit) {
        if (length == buffer.size()) {
            buffer.resize(std::min(limit, 2 * buffer.size()));
        }
        const std::size_t room = std::min(limit, buffer.size()) - length;
        std::error_code error;
        const std::size_t count =
            read_some(opening.handle.get(), buffer.data() + length, room, error);
        if (error) {
            return failed(error);
        }
        length += count;
        if (count < room) {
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

std::vector<FileScan> scan_files(NativeHandle root, const std::vector<std::string>& paths,
                                 unsigned threads) {
    std::vector<FileScan> results(paths.size());
    std::atomic<std::size_t> next_batch{0};
    const auto work = [&] {
        DirectoryCursor cursor(root);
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
