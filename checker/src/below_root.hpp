#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "file_system.hpp"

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

// Opens the directory `relative` below the directory `root`, name by name, for `use` (the
// directories on the way are only passed through). Sets `error` and returns no handle on failure;
// errc::too_many_symbolic_link_levels means a name on the way is a link.
UniqueHandle open_directory_below(NativeHandle root, std::string_view relative, DirectoryUse use,
                                  std::error_code& error);

// Opens the directories of paths in turn, keeping the directories of the last path open: given
// paths in sorted order, each directory is opened once.
class DirectoryCursor {
  public:
    explicit DirectoryCursor(NativeHandle root) : root_(root) {}

    // The directory `relative`, opened for opening things in it (valid until the next call), or
    // kNoHandle with `error` set as open_directory_below does and `at_fault` set to the directory
    // that could not be opened or searched: `relative` itself or a directory on the way ("" for
    // the directory `root`).
    NativeHandle enter(std::string_view relative, std::error_code& error,
                       std::string_view& at_fault);

  private:
    NativeHandle root_;
    std::string path_;                   // the relative path of the innermost open directory
    std::vector<std::size_t> ends_;      // where each name of `path_` ends in it
    std::vector<UniqueHandle> handles_;  // handles_[i] is the directory path_.substr(0, ends_[i])
};

}  // namespace ferrule
