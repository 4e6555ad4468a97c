#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ferrule {

inline constexpr std::string_view kManifestName = "ferrule.toml";

// The largest manifest read.
inline constexpr std::size_t kMaxManifestBytes = std::size_t{1} << 20;

// How the files under the scan roots are enumerated.
enum class GitStrategy {
    auto_,  // inside a git work tree: tracked and untracked-but-not-ignored files; else the disk
    off,    // the disk, skipping only ".git" directories
};

struct ScanRoot {
    std::string text;    // as written in the manifest
    std::string prefix;  // normalised: "" for the root itself, else "dir" or "dir/sub"
    std::size_t line = 0;
};

struct Requirement {
    std::string id;
    std::vector<std::string> required_stages;
    std::size_t line = 0;  // the line of its `id` key
};

struct Manifest {
    std::vector<ScanRoot> roots;
    GitStrategy git = GitStrategy::auto_;
    std::vector<Requirement> requirements;
};

// A manifest that cannot be used. `line` and `column` count from 1; 0 means no position applies.
class ManifestError : public std::runtime_error {
  public:
    ManifestError(const std::string& message, std::size_t line = 0, std::size_t column = 0)
        : std::runtime_error(message), line_(line), column_(column) {}

    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }

  private:
    std::size_t line_;
    std::size_t column_;
};

// Reads a manifest from its TOML text. Throws ManifestError for a syntax error, a missing key,
// a value of the wrong type, an unknown key or an invalid value, and for a text too large or too
// deeply nested to read safely. The TOML reader runs on a thread with a stack of its own, so
// neither the text nor the caller's stack limit can make it overflow.
Manifest parse_manifest(std::string_view text);

// Reads the manifest file at `path`; a missing or unreadable file is a ManifestError too.
Manifest load_manifest(const std::filesystem::path& path);

}  // namespace ferrule
