#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "manifest.hpp"
#include "report.hpp"

namespace ferrule {

// Git was needed but could not be run, or it failed.
class GitError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Enumeration {
    // Paths under the scan roots, relative to the project root with "/" between names, sorted
    // byte-wise, each listed once however many roots contain it. The disk walk lists regular files
    // only; git's listing is taken as git gives it, so a symbolic link that git tracks is listed
    // here, and the scan, which opens regular files only, leaves it out.
    std::vector<std::string> files;
    // Scan roots that are not directories, directories that could not be read or searched, and
    // directories too deep to enter.
    std::vector<Finding> findings;
};

// Lists the files under the manifest's scan roots below the project root `root`, using its git
// strategy. Nothing outside the root is listed: roots and walks never pass through symbolic
// links, and directories deeper than kMaxDirectoryDepth are not entered. Throws GitError when the
// strategy needs git and git cannot be run or fails.
Enumeration enumerate_files(const std::filesystem::path& root, const Manifest& manifest);

}  // namespace ferrule
