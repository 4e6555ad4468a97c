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
    // Regular files under the scan roots, relative to the project root with "/" between names,
    // sorted byte-wise, each listed once however many roots contain it. Symbolic links are not
    // followed and not listed.
    std::vector<std::string> files;
    // Scan roots that are not directories, directories that could not be read.
    std::vector<Finding> findings;
};

// Lists the files under the manifest's scan roots below `root`, using its git strategy.
// Throws GitError when the strategy needs git and git cannot be run or fails.
Enumeration enumerate_files(const std::filesystem::path& root, const Manifest& manifest);

}  // namespace ferrule
