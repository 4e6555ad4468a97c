#include "file_enumeration.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>
#include <utility>

#include "below_root.hpp"
#include "child_process.hpp"
#include "unique_fd.hpp"
#include "unreadable_finding.hpp"

namespace ferrule {
namespace {

namespace fs = std::filesystem;

// An empty dir stands for the project root and adds no slash: "" and "a" give "a", while "src" and
// "a" give "src/a".
std::string join(std::string_view dir, std::string_view name) {
    std::string path;
    path.reserve(dir.size() + 1 + name.size());
    if (!dir.empty()) {
        path.append(dir);
        path.push_back('/');
    }
    path.append(name);
    return path;
}

// The slash test keeps sibling names apart: "src/a" is under "src", but "srcs/a" is not. A path
// equal to a non-empty prefix does not count as under it, and an empty prefix contains every path.
bool is_under(const std::string& path, const std::string& prefix) {
    return prefix.empty() ||
           (path.size() > prefix.size() && path.starts_with(prefix) && path[prefix.size()] == '/');
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// Settings that keep git from running anything the repository's configuration names: the file
// system monitor (a command, or a daemon that git starts) and hooks. No pager either.
const std::vector<std::string> kGitSafety = {"--no-pager", "-c", "core.fsmonitor=false", "-c",
                                             "core.hooksPath=/dev/null"};

ProcessResult run_git(const fs::path& root, const std::vector<std::string>& args) {
    // Git accepts these global options only before the subcommand, so they go in front of args.
    std::vector<std::string> command = kGitSafety;
    command.insert(command.end(), args.begin(), args.end());
    ProcessResult result;
    try {
        result = run_process("git", command, root);
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::no_such_file_or_directory) {
            throw GitError(
                "git is not available: the git strategy \"auto\" asks git which files are "
                "tracked or ignored; install git or set git = \"off\" in [scan]");
        }
        throw GitError(std::string("cannot run git: ") + error.what());
    }
    // Past this check exit_code is set, which lets callers dereference it without a test. A
    // nonzero code is not an error here; callers judge it.
    if (!result.exit_code) {
        throw GitError("git " + args.front() + " was ended by signal " +
                       std::to_string(result.term_signal.value_or(0)));
    }
    return result;
}

// The files git knows about below `root` (tracked, or untracked and not ignored), or nothing
// when `root` is not inside a git work tree. The listing is asked for first: only when it fails
// does a second git run tell "not in a work tree" from a failure.
std::optional<std::vector<std::string>> git_listing(const fs::path& root) {
    // With -z git ends each path with a NUL byte and does not quote it, so names with newlines or
    // unusual characters arrive unchanged.
    const ProcessResult list =
        run_git(root, {"ls-files", "-z", "--cached", "--others", "--exclude-standard"});
    if (*list.exit_code != 0) {
        const ProcessResult probe = run_git(root, {"rev-parse", "--is-inside-work-tree"});
        // The answer ends in a newline, hence the trimming. A nonzero exit or any answer but
        // "true" makes the caller fall back to the disk walk.
        if (*probe.exit_code != 0 || trimmed(probe.out) != "true") {
            return std::nullopt;
        }
        throw GitError("git ls-files failed: " + trimmed(list.err));
    }
    // For "a", NUL, "b/c", NUL the first path spans 0 to 1 and the second 2 to 5. The start then
    // becomes 6, the size of the output, and the loop ends without adding an empty path.
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < list.out.size()) {
        std::size_t end = list.out.find('\0', start);
        if (end == std::string::npos) {
            end = list.out.size();
        }
        paths.emplace_back(list.out, start, end - start);
        start = end + 1;
    }
    return paths;
}

Finding too_deep(const std::string& path) {
    return Finding{finding_kind::kTooDeep, path, 0,
                   "directory lies more than " + std::to_string(kMaxDirectoryDepth) +
                       " levels below the project root; not entered"};
}

// Owns an open directory stream.
class DirectoryStream {
  public:
    // On success fdopendir takes over the descriptor, so fd must let go of it or it would be
    // closed twice. On failure fd still owns it and closes it.
    explicit DirectoryStream(UniqueFd fd) : stream_(::fdopendir(fd.get())) {
        if (stream_ != nullptr) {
            fd.release();
        }
    }
    // The source is left null so that only one object closes the stream. Levels are moved whenever
    // the walk's vector grows.
    DirectoryStream(DirectoryStream&& other) noexcept
        : stream_(std::exchange(other.stream_, nullptr)) {}
    DirectoryStream& operator=(DirectoryStream&&) = delete;
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;
    ~DirectoryStream() {
        if (stream_ != nullptr) {
            ::closedir(stream_);
        }
    }

    bool valid() const { return stream_ != nullptr; }
    int fd() const { return ::dirfd(stream_); }

    // The next entry, or nullptr at the end or on an error (then errno is set).
    const dirent* next() {
        // readdir returns null both at the end and on an error. Clearing errno first is what lets
        // the caller tell them apart.
        errno = 0;
        return ::readdir(stream_);
    }

  private:
    DIR* stream_;
};

// The type of the entry `entry` in the directory `dir_fd`, without following a link: DT_REG,
// DT_DIR, or another type for anything else and for an entry gone since it was listed. Sets
// `error` when the type cannot be told.
unsigned char entry_type(int dir_fd, const dirent& entry, std::error_code& error) {
    if (entry.d_type != DT_UNKNOWN) {
        return entry.d_type;
    }
    struct stat status {};
    if (::fstatat(dir_fd, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            error = std::error_code(errno, std::generic_category());
        }
        return DT_UNKNOWN;
    }
    if (S_ISDIR(status.st_mode)) {
        return DT_DIR;
    }
    return S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN;
}

// Walks the directory `prefix` below the root, one directory open per level of depth, skipping
// every entry named ".git" and every symbolic link. A directory that cannot be read is reported,
// or its parent when that cannot be searched, since nothing in it can then be reached.
void walk_disk(int root_fd, const std::string& prefix, std::vector<std::string>& files,
               std::vector<Finding>& findings) {
    struct Level {
        DirectoryStream stream;
        std::string path;
    };
    std::vector<Level> levels;
    const auto open_level = [&](int parent_fd, const std::string& path,
                                std::string_view name) -> std::optional<Level> {
        if (path_depth(path) > kMaxDirectoryDepth) {
            findings.push_back(too_deep(path));
            return std::nullopt;
        }
        std::error_code error;
        UniqueFd fd = parent_fd < 0
                          ? open_directory_below(root_fd, path, O_RDONLY, error)
                          : UniqueFd(::openat(parent_fd, std::string(name).c_str(),
                                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!error && !fd.valid()) {
            error = std::error_code(errno, std::generic_category());
        }
        DirectoryStream stream(std::move(fd));
        if (!error && !stream.valid()) {
            error = std::error_code(errno, std::generic_category());
        }
        if (error) {
            const bool parent_at_fault =
                parent_fd >= 0 && directory_at_fault(parent_fd, error.value());
            findings.push_back(
                unreadable_directory(parent_at_fault ? levels.back().path : path, error));
            return std::nullopt;
        }
        return Level{std::move(stream), path};
    };

    if (auto level = open_level(-1, prefix, {})) {
        levels.push_back(std::move(*level));
    }
    while (!levels.empty()) {
        const dirent* entry = levels.back().stream.next();
        if (entry == nullptr) {
            if (errno != 0) {
                findings.push_back(unreadable_directory(
                    levels.back().path, std::error_code(errno, std::generic_category())));
            }
            levels.pop_back();
            continue;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || name == ".git") {
            continue;
        }
        const int dir_fd = levels.back().stream.fd();
        std::error_code error;
        const unsigned char type = entry_type(dir_fd, *entry, error);
        if (error) {
            // An entry whose type cannot be told leaves the listing incomplete: the directory
            // is reported.
            findings.push_back(unreadable_directory(levels.back().path, error));
        } else if (type == DT_REG) {
            files.push_back(join(levels.back().path, name));
        } else if (type == DT_DIR) {
            std::string path = join(levels.back().path, name);
            if (auto level = open_level(dir_fd, path, name)) {
                levels.push_back(std::move(*level));
            }
        }
    }
}

// Drops the paths that git lists deeper than the walk would go, with a finding for the first
// directory not entered.
void drop_too_deep(std::vector<std::string>& files, std::vector<Finding>& findings) {
    std::erase_if(files, [&](const std::string& path) {
        // The extra one stands for the file's own name, since the limit applies to directories.
        if (path_depth(path) <= kMaxDirectoryDepth + 1) {
            return false;
        }
        std::size_t end = 0;
        // Finds the slash after the first directory beyond the limit. If the limit were 2,
        // "a/b/c/d.txt" would take three rounds, with end at 2, 4 and 6, and the finding would
        // name "a/b/c".
        for (std::size_t names = 0; names <= kMaxDirectoryDepth; ++names) {
            end = path.find('/', end) + 1;
        }
        findings.push_back(too_deep(path.substr(0, end - 1)));
        return true;
    });
}

}  // namespace

Enumeration enumerate_files(const fs::path& root, const Manifest& manifest) {
    Enumeration result;
    const UniqueFd root_fd(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::vector<std::string> prefixes;
    for (const ScanRoot& scan_root : manifest.roots) {
        std::error_code error =
            root_fd.valid() ? std::error_code() : std::error_code(errno, std::generic_category());
        if (!error) {
            // The directory is opened only to test it, and the result is dropped. O_PATH needs no
            // read permission on it, so an unreadable root passes here and is reported by the disk
            // walk.
            open_directory_below(root_fd.get(), scan_root.prefix, O_PATH, error);
        }
        // This error is told apart so that the finding can name the link as the cause. Both
        // findings point at the manifest line that declares the root.
        if (error == std::errc::too_many_symbolic_link_levels) {
            result.findings.push_back(
                Finding{finding_kind::kMissingRoot, std::string(kManifestName), scan_root.line,
                        "scan root \"" + scan_root.text +
                            "\" is or passes through a symbolic link, which is not followed"});
            continue;
        }
        if (error) {
            result.findings.push_back(
                Finding{finding_kind::kMissingRoot, std::string(kManifestName), scan_root.line,
                        "scan root \"" + scan_root.text + "\" is not a directory"});
            continue;
        }
        prefixes.push_back(scan_root.prefix);
    }
    // A root inside another root adds nothing: keep only the outermost ones. Sorting puts every
    // root after the roots that contain it.
    std::sort(prefixes.begin(), prefixes.end());
    std::vector<std::string> outermost;
    // The roots "src/a", "lib" and "src" sort to "lib", "src", "src/a", and the last is dropped as
    // covered. The equality test removes duplicates, and an empty prefix sorts first and covers
    // all others.
    for (const std::string& prefix : prefixes) {
        const bool covered = std::any_of(
            outermost.begin(), outermost.end(),
            [&](const std::string& outer) { return outer == prefix || is_under(prefix, outer); });
        if (!covered) {
            outermost.push_back(prefix);
        }
    }

    std::optional<std::vector<std::string>> listed =
        manifest.git == GitStrategy::auto_ ? git_listing(root) : std::nullopt;
    if (listed) {
        // Git lists everything below the project root, so paths outside the scan roots go first;
        // otherwise drop_too_deep would report directories nobody asked to scan. With no valid
        // root left, every path is removed.
        std::erase_if(*listed, [&](const std::string& path) {
            return std::none_of(outermost.begin(), outermost.end(),
                                [&](const std::string& p) { return is_under(path, p); });
        });
        drop_too_deep(*listed, result.findings);
        result.files = std::move(*listed);
    } else {
        for (const std::string& prefix : outermost) {
            walk_disk(root_fd.get(), prefix, result.files, result.findings);
        }
    }
    // Disk order is arbitrary, and git can list an unmerged path once per stage. Since unique
    // removes only adjacent duplicates, the sort has to come first.
    std::sort(result.files.begin(), result.files.end());
    result.files.erase(std::unique(result.files.begin(), result.files.end()), result.files.end());
    return result;
}

}  // namespace ferrule
