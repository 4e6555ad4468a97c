/*
 * Builds throwaway project directories for the tests, fills them, and runs git and the checker
 * inside them. The constructor creates the directory and keeps it in path_, which writes and git
 * calls then resolve against, and the destructor removes it. A typical test calls
 * write_standard_tree and then run_ferrule or its unprivileged variant, and inspects the returned
 * ProcessResult. Failed setup throws, while cleanup ignores its errors.
 */
#include "scratch_tree.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace ferrule::testing {

namespace fs = std::filesystem;

ScratchTree::ScratchTree() {
    std::string pattern = (fs::temp_directory_path() / "ferrule-checker-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the buffer it is given, so pattern must be a writable
    // string and holds the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    // Canonical, so that it compares equal to what child processes report as their directory.
    path_ = fs::canonical(pattern);
}

ScratchTree::~ScratchTree() {
    std::error_code ignored;
    // A test may have taken permissions away from the root directory; without them its entries
    // could not be listed or deleted.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void ScratchTree::write(const std::string& name, std::string_view content) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(content.data(), static_cast<std::streamsize>(content.size()));
    // The flush pushes buffered bytes out now; otherwise a failed write would surface only in the
    // stream's destructor, which reports nothing.
    if (!stream.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// The args must not be empty, as the first one names the failed command in the exception.
void ScratchTree::git(const std::vector<std::string>& args, const std::string& subdir) const {
    const ProcessResult result = run_process("git", args, subdir.empty() ? path_ : path_ / subdir);
    if (result.exit_code != 0) {
        throw std::runtime_error("git " + args.front() + " failed: " + result.err);
    }
}

FedFifo::FedFifo(const fs::path& path, std::string_view text) {
    if (::mkfifo(path.c_str(), 0600) != 0) {
        throw std::system_error(errno, std::generic_category(), "mkfifo " + path.string());
    }
    // Open for reading and writing, so that the open does not wait for a reader.
    fd_ = UniqueFd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!fd_.valid() ||
        ::write(fd_.get(), text.data(), text.size()) != static_cast<::ssize_t>(text.size())) {
        throw std::system_error(errno, std::generic_category(), "feeding " + path.string());
    }
}

// Reading consumes the text, so a second call does not return it again. One call takes at most
// 4096 bytes, and an empty FIFO gives an empty string at once because the descriptor is
// non-blocking.
std::string FedFifo::unread() const {
    std::string text(4096, '\0');
    const ::ssize_t count = ::read(fd_.get(), text.data(), text.size());
    text.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return text;
}

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        // Copied into a string, because the setenv or unsetenv below may invalidate the pointer
        // from getenv.
        saved_ = old;
    }
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    if (saved_) {
        ::setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

std::string standard_manifest(const std::optional<std::string>& strategy) {
    std::string text = "[scan]\nroots = [\".\"]\n";
    if (strategy) {
        // This line has to come before the [[requirements]] header, since a TOML key belongs to
        // the table opened last. The strategy "off" gives git = "off" under [scan].
        text += "git = \"" + *strategy + "\"\n";
    }
    return text + "[[requirements]]\nid = \"REQ-BUILD-ROOT\"\nrequired_stages = [\"impl\"]\n";
}

void write_standard_tree(const ScratchTree& tree, const std::optional<std::string>& strategy,
                         bool with_git) {
    tree.write("ferrule.toml", standard_manifest(strategy));
    tree.write(".gitignore", "build/\n");
    tree.write("CMakeLists.txt", "# [impl->REQ-BUILD-ROOT]\n");
    // The manifest does not declare REQ-GENERATED-ONLY, so a scan that enters build/ meets an id
    // unknown to it.
    tree.write("build/vendored.c", "/* [impl->REQ-GENERATED-ONLY] */\n");
    tree.write("build/junk.md", "[bad -> tag]\n");
    if (with_git) {
        tree.git({"init", "--quiet"});
        // Adding relies on .gitignore being written already, which keeps build/ out of the index.
        // The files are staged but not committed.
        tree.git({"add", "-A"});
    }
}

ProcessResult run_ferrule(const fs::path& dir, const std::vector<std::string>& args) {
    return run_process(FERRULE_BINARY, args, dir);
}

std::optional<ProcessResult> run_ferrule_unprivileged(const ScratchTree& tree,
                                                      const std::vector<std::string>& args) {
    if (::geteuid() != 0) {
        return run_ferrule(tree.path(), args);
    }
    constexpr ::uid_t kNobody = 65534;
    const auto hand_over = [&](const fs::path& path) {
        // lchown changes a symbolic link itself, so a link pointing out of the tree does not hand
        // over its target.
        if (::lchown(path.c_str(), kNobody, kNobody) != 0) {
            throw std::runtime_error("cannot hand " + path.string() + " to uid 65534");
        }
    };
    hand_over(tree.path());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree.path())) {
        hand_over(entry.path());
    }
    const std::vector<std::string> as_nobody = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                                "--"};
    const auto run = [&](std::vector<std::string> command) -> std::optional<ProcessResult> {
        command.insert(command.begin(), as_nobody.begin(), as_nobody.end());
        try {
            return run_process("setpriv", command, tree.path());
        } catch (const std::system_error&) {
            return std::nullopt;
        }
    };
    // Tries the directory with a harmless command first, so that an unreachable tree yields no
    // result instead of looking like a failure of the checker.
    const std::optional<ProcessResult> probe = run({"test", "-x", tree.path().string()});
    if (!probe || probe->exit_code != 0) {
        return std::nullopt;
    }
    std::vector<std::string> command{FERRULE_BINARY};
    command.insert(command.end(), args.begin(), args.end());
    return run(command);
}

}  // namespace ferrule::testing
