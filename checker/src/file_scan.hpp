#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tag_scanner.hpp"

namespace ferrule {

// The largest file whose tags are read; a larger text file gets a finding instead.
inline constexpr std::size_t kMaxTextBytes = std::size_t{64} << 20;

// What became of one listed path.
struct FileScan {
    enum class Outcome {
        not_a_file,   // not a regular file, or a name on the way is a symbolic link: left out
        binary,       // a NUL byte among the first bytes: skipped
        text,         // tags read into `tags`
        too_large,    // a text file larger than kMaxTextBytes: not read beyond its first bytes
        unreadable,   // could not be read: `error` says why
        unreachable,  // a directory on the way could not be opened or searched: `error` says
                      // why and `directory` which one
    };
    Outcome outcome = Outcome::not_a_file;
    TagScan tags;
    std::error_code error;
    std::string directory;  // relative to the root scanned, "" for the root itself
};

// Reads and scans the file `name` in the directory `dir_fd`, without following a link. Anything
// but a regular file is left out and never read; nothing blocks on a FIFO. When `dir_fd` cannot be
// searched the outcome is `unreachable`, with `directory` left empty: only the caller knows the
// directory's path. `buffer` is scratch space kept from one file to the next.
FileScan scan_file(int dir_fd, const char* name, std::vector<char>& buffer);

// Scans the files `paths` (relative to the directory `root_fd`, sorted) on `threads` threads;
// the results come back in the order of `paths`, whatever thread read each file. A file that
// cannot be reached is `unreachable` with the directory at fault, unless a directory on the way is
// a symbolic link or is gone: then, like anything that is not a regular file, it is left out.
std::vector<FileScan> scan_files(int root_fd, const std::vector<std::string>& paths,
                                 unsigned threads);

}  // namespace ferrule
