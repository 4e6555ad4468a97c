#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.hpp"
#include "unique_fd.hpp"

namespace ferrule::testing {

// A fresh directory under the system temporary directory, removed with everything in it when
// the object is destroyed.
class ScratchTree {
  public:
    ScratchTree();
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;
    ~ScratchTree();

    const std::filesystem::path& path() const { return path_; }

    // Writes `content` byte for byte to the relative path `name`, creating directories on the way.
    void write(const std::string& name, std::string_view content) const;

    // Runs git with `args` in the directory (or in `subdir` below it); throws when git fails.
    void git(const std::vector<std::string>& args, const std::string& subdir = "") const;

  private:
    std::filesystem::path path_;
};

// A FIFO that this process holds open for writing, with text waiting in it, as a writer that put
// it in place of a file would leave it.
class FedFifo {
  public:
    FedFifo(const std::filesystem::path& path, std::string_view text);

    // What is still waiting in the FIFO: everything written, unless someone read from it.
    std::string unread() const;

  private:
    UniqueFd fd_;
};

// Sets an environment variable (or unsets it, given no value) until destroyed, then restores it.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::optional<std::string>& value);
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv();

  private:
    std::string name_;
    std::optional<std::string> saved_;
};

// The manifest of the standard work tree, with an optional `git = "<strategy>"` line.
std::string standard_manifest(const std::optional<std::string>& strategy);

// Writes the standard work tree into `tree`: a manifest with the root "." and the requirement
// REQ-BUILD-ROOT, a .gitignore hiding "build/", a tagged CMakeLists.txt and two tagged files under
// "build/". With `with_git`, the tree becomes a git work tree with every non-ignored file added.
void write_standard_tree(const ScratchTree& tree, const std::optional<std::string>& strategy,
                         bool with_git);

// Runs the built checker in `dir`.
ProcessResult run_ferrule(const std::filesystem::path& dir, const std::vector<std::string>& args);

// Runs the built checker in `tree` as a user whom file permissions bind: as this process when it
// is not root, else through setpriv as user and group 65534 ("nobody"), to whom everything in the
// tree is handed first. Returns nothing when that user cannot reach the tree (a temporary directory
// closed to others) or setpriv cannot be run.
std::optional<ProcessResult> run_ferrule_unprivileged(const ScratchTree& tree,
                                                      const std::vector<std::string>& args);

}  // namespace ferrule::testing
