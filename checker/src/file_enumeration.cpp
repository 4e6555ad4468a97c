#include "file_enumeration.hpp"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "below_root.hpp"
#include "child_process.hpp"
#include "file_system.hpp"
#include "unreadable_finding.hpp"

namespace ferrule {
namespace {

namespace fs = std::filesystem;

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
    const ProcessResult list =
        run_git(root, {"ls-files", "-z", "--cached", "--others", "--exclude-standard"});
    if (*list.exit_code != 0) {
        const ProcessResult probe = run_git(root, {"rev-parse", "--is-inside-work-tree"});
        if (*probe.exit_code != 0 || trimmed(probe.out) != "true") {
            return std::nullopt;
        }
        throw GitError("git ls-files failed: " + trimmed(list.err));
    }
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

// Walks the directory `prefix` below the root, one directory open per level of depth, skipping
// every entry named ".git" and every link. A directory that cannot be read is reported, or its
// parent when that cannot be searched, since nothing in it can then be reached.
void walk_disk(NativeHandle root, const std::string& prefix, std::vector<std::string>& files,
               std::vector<Finding>& findings) {
    struct Level {
        DirectoryListing listing;
        std::string path;
    };
    std::vector<Level> levels;
    // Opens the directory `path`: below the root, or as the entry `name` of the innermost level.
    const auto open_level = [&](bool in_level, const std::string& path,
                                std::string_view name) -> std::optional<Level> {
        if (path_depth(path) > kMaxDirectoryDepth) {
            findings.push_back(too_deep(path));
            return std::nullopt;
        }
        const NativeHandle parent = in_level ? levels.back().listing.handle() : kNoHandle;
        std::error_code error;
        UniqueHandle directory = in_level
                                     ? open_listed_directory(parent, std::string(name), error)
                                     : open_directory_below(root, path, DirectoryUse::list, error);
        DirectoryListing listing(std::move(directory), error);
        if (error) {
            const bool parent_at_fault = in_level && directory_at_fault(parent, error);
            findings.push_back(
                unreadable_directory(parent_at_fault ? levels.back().path : path, error));
            return std::nullopt;
        }
        return Level{std::move(listing), path};
    };

    if (auto level = open_level(false, prefix, {})) {
        levels.push_back(std::move(*level));
    }
    DirectoryEntry entry;
    while (!levels.empty()) {
        std::error_code error;
        if (!levels.back().listing.next(entry, error)) {
            if (error) {
                findings.push_back(unreadable_directory(levels.back().path, error));
            }
            levels.pop_back();
            continue;
        }
        const std::string_view name = entry.name;
        if (name == "." || name == ".." || name == ".git") {
            continue;
        }
        if (entry.error) {
            // An entry whose type cannot be told leaves the listing incomplete: the directory
            // is reported.
            findings.push_back(unreadable_directory(levels.back().path, entry.error));
        } else if (entry.type == EntryType::regular_file) {
            files.push_back(join(levels.back().path, name));
        } else if (entry.type == EntryType::directory) {
            std::string path = join(levels.back().path, name);
            if (auto level = open_level(true, path, name)) {
                levels.push_back(std::move(*level));
            }
        }
    }
}

// Drops the paths that git lists deeper than the walk would go, with a finding for the first
// directory not entered.
void drop_too_deep(std::vector<std::string>& files, std::vector<Finding>& findings) {
    std::erase_if(files, [&](const std::string& path) {
        if (path_depth(path) <= kMaxDirectoryDepth + 1) {
            return false;
        }
        std::size_t end = 0;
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
    std::error_code root_error;
    const UniqueHandle root_directory = open_root_directory(root, root_error);
    std::vector<std::string> prefixes;
    for (const ScanRoot& scan_root : manifest.roots) {
        std::error_code error = root_error;
        if (!error) {
            open_directory_below(root_directory.get(), scan_root.prefix, DirectoryUse::pass_through,
                                 error);
        }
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
        std::erase_if(*listed, [&](const std::string& path) {
            return std::none_of(outermost.begin(), outermost.end(),
                                [&](const std::string& p) { return is_under(path, p); });
        });
        drop_too_deep(*listed, result.findings);
        result.files = std::move(*listed);
    } else {
        for (const std::string& prefix : outermost) {
            walk_disk(root_directory.get(), prefix, result.files, result.findings);
        }
    }
    std::sort(result.files.begin(), result.files.end());
    result.files.erase(std::unique(result.files.begin(), result.files.end()), result.files.end());
    return result;
}

}  // namespace ferrule
