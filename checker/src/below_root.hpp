#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "unique_fd.hpp"

namespace ferrule {

// Opening things below the project root. Every name is opened relative to the directory that
// holds it and without following symbolic links, so that no link, wherever it lies and whatever
// it names, leads anything outside the root to be listed or read.
//
// Relative paths here are "" for the root itself, else names joined by "/" ("src", "src/sub"),
// never "." or "..".

// The deepest directory entered: a directory whose path has more names is not entered.
inline constexpr std::size_t kMaxDirectoryDepth = 128;

// The number of names in a relative path: 0 for "", 2 for "src/sub".
std::size_t path_depth(std::string_view relative);

// Opens the directory `relative` below the directory `root_fd`, name by name. `flags` are O_RDONLY
// to read the directory or O_PATH to open things in it. Sets `error` and returns an invalid fd on
// failure; errc::too_many_symbolic_link_levels means a name on the way is a symbolic link.
UniqueFd open_directory_below(int root_fd, std::string_view relative, int flags,
                              std::error_code& error);

// Whether the failure `code` (an errno value) to open or look at a name in the directory `dir_fd`
// lies with the directory itself: it cannot be searched, so nothing in it can be reached.
bool directory_at_fault(int dir_fd, int code);

// Opens the directories of paths in turn, keeping the directories of the last path open: given
// paths in sorted order, each directory is opened once.
class DirectoryCursor {
  public:
    explicit DirectoryCursor(int root_fd) : root_fd_(root_fd) {}

    // The directory `relative`, opened for opening things in it (valid until the next call), or
    // -1 with `error` set as open_directory_below does and `at_fault` set to the directory that
    // could not be opened or searched: `relative` itself or a directory on the way ("" for the
    // directory `root_fd`).
    int enter(std::string_view relative, std::error_code& error, std::string_view& at_fault);

  private:
    int root_fd_;
    std::string path_;               // the relative path of the innermost open directory
    std::vector<std::size_t> ends_;  // where each name of `path_` ends in it
    std::vector<UniqueFd> fds_;      // fds_[i] is the directory path_.substr(0, ends_[i])
};

}  // namespace ferrule
