#include "file_enumeration.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <system_error>

#include "child_process.hpp"

namespace ferrule {
namespace {

namespace fs = std::filesystem;

std::string join(const std::string& dir, const std::string& name) {
    return dir.empty() ? name : dir + "/" + name;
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

ProcessResult run_git(const fs::path& root, const std::vector<std::string>& args) {
    ProcessResult result;
    try {
        result = run_process("git", args, root);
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
// when `root` is not inside a git work tree.
std::optional<std::vector<std::string>> git_listing(const fs::path& root) {
    const ProcessResult probe = run_git(root, {"rev-parse", "--is-inside-work-tree"});
    if (*probe.exit_code != 0 || trimmed(probe.out) != "true") {
        return std::nullopt;
    }
    const ProcessResult list =
        run_git(root, {"ls-files", "-z", "--cached", "--others", "--exclude-standard"});
    if (*list.exit_code != 0) {
        throw GitError("git ls-files failed: " + trimmed(list.err));
    }
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < list.out.size()) {
        std::size_t end = list.out.find('\0', start);
        if (end == std::string::npos) {
            end = list.out.size();
        }
        paths.push_back(list.out.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

Finding unreadable(const std::string& path, const std::error_code& error) {
    return Finding{finding_kind::kUnreadable, path, 0,
                   "cannot read directory " + (path.empty() ? std::string(".") : path) + ": " +
                       error.message()};
}

// Walks the directory `dir` (relative to `root`) without following symbolic links, skipping
// every entry named ".git".
void walk_disk(const fs::path& root, const std::string& dir, std::set<std::string>& files,
               std::vector<Finding>& findings) {
    std::error_code error;
    fs::directory_iterator it(dir.empty() ? root : root / dir, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name == ".git") {
            continue;
        }
        const std::string path = join(dir, name);
        std::error_code status_error;
        const fs::file_type type = it->symlink_status(status_error).type();
        if (type == fs::file_type::directory) {
            walk_disk(root, path, files, findings);
        } else if (type == fs::file_type::regular) {
            files.insert(path);
        }
    }
    if (error) {
        findings.push_back(unreadable(dir, error));
    }
}

bool is_plain_file(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

}  // namespace

Enumeration enumerate_files(const fs::path& root, const Manifest& manifest) {
    Enumeration result;
    std::vector<std::string> prefixes;
    for (const ScanRoot& scan_root : manifest.roots) {
        std::error_code error;
        if (!fs::is_directory(root / scan_root.prefix, error)) {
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

    std::set<std::string> files;
    const std::optional<std::vector<std::string>> listed =
        manifest.git == GitStrategy::Auto ? git_listing(root) : std::nullopt;
    if (listed) {
        for (const std::string& path : *listed) {
            const bool wanted =
                std::any_of(outermost.begin(), outermost.end(),
                            [&](const std::string& p) { return is_under(path, p); });
            if (wanted && is_plain_file(root / path)) {
                files.insert(path);
            }
        }
    } else {
        for (const std::string& prefix : outermost) {
            walk_disk(root, prefix, files, result.findings);
        }
    }
    result.files.assign(files.begin(), files.end());
    return result;
}

}  // namespace ferrule
