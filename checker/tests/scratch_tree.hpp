#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.hpp"

namespace ferrule::testing {

// A fresh directory under the system temporary directory, removed with everything in it when
// the object is destroyed. (Made and removed by each platform's own file.)
class ScratchTree {
  public:
    ScratchTree();
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;
    ~ScratchTree();

    const std::filesystem::path& path() const { return path_; }

    // Writes `content` byte for byte to the relative path `name` (UTF-8), creating directories on
    // the way.
    void write(const std::string& name, std::string_view content) const;

    // Makes the file `name` `size` bytes long, the bytes added zero (sparse where the system makes
    // sparse files). (Each platform's own file.)
    void extend(const std::string& name, std::uintmax_t size) const;

    // Runs git with `args` in the directory (or in `subdir` below it); throws when git fails.
    void git(const std::vector<std::string>& args, const std::string& subdir = "") const;

  private:
    std::filesystem::path path_;
};

// Sets an environment variable (or unsets it, given no value) until destroyed, then restores it.
// (Each platform's own file.)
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

// Makes `link` a symbolic link to `target`, a directory or (with `directory` false) a file.
// Returns why not when this system cannot make one, else an empty text.
std::string make_link(const std::filesystem::path& target, const std::filesystem::path& link,
                      bool directory = true);

// Runs the built checker in `dir`.
ProcessResult run_ferrule(const std::filesystem::path& dir, const std::vector<std::string>& args);

}  // namespace ferrule::testing
