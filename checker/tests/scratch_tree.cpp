/*
 * Provides the fixtures the tests share: a temporary directory, a scoped environment variable, a
 * standard work tree and a way to run the checker in it. Setup failures throw, so a test stops at
 * the cause and not at a later, puzzling mismatch.
 */
#include "scratch_tree.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace ferrule::testing {

namespace fs = std::filesystem;

ScratchTree::ScratchTree() {
    // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds the
    // real name.
    std::string pattern = (fs::temp_directory_path() / "ferrule-checker-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    // Canonical, so that it compares equal to what child processes report as their directory.
    path_ = fs::canonical(pattern);
}

ScratchTree::~ScratchTree() {
    std::error_code ignored;
    // A test may have taken away rights on the directory, which would stop its removal. The
    // error_code overloads keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void ScratchTree::write(const std::string& name, std::string_view content) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Without the flush, a write error could surface only in the stream's destructor, where it
    // would be lost.
    if (!stream.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void ScratchTree::git(const std::vector<std::string>& args, const std::string& subdir) const {
    const ProcessResult result = run_process("git", args, subdir.empty() ? path_ : path_ / subdir);
    if (result.exit_code != 0) {
        throw std::runtime_error("git " + args.front() + " failed: " + result.err);
    }
}

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        // Copied at once, since the setenv below may invalidate the pointer from getenv. An empty
        // optional means the variable was unset, which differs from set but empty.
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
        text += "git = \"" + *strategy + "\"\n";
    }
    return text + "[[requirements]]\nid = \"REQ-BUILD-ROOT\"\nrequired_stages = [\"impl\"]\n";
}

void write_standard_tree(const ScratchTree& tree, const std::optional<std::string>& strategy,
                         bool with_git) {
    tree.write("ferrule.toml", standard_manifest(strategy));
    tree.write(".gitignore", "build/\n");
    tree.write("CMakeLists.txt", "# [impl->REQ-BUILD-ROOT]\n");
    // This tag names an undeclared requirement and the next file holds a malformed one, so
    // scanning build/ by mistake shows up as findings.
    tree.write("build/vendored.c", "/* [impl->REQ-GENERATED-ONLY] */\n");
    tree.write("build/junk.md", "[bad -> tag]\n");
    if (with_git) {
        tree.git({"init", "--quiet"});
        // Files are staged but not committed, so no git user identity is needed. The .gitignore
        // must already exist, or build/ would be added too.
        tree.git({"add", "-A"});
    }
}

ProcessResult run_ferrule(const fs::path& dir, const std::vector<std::string>& args) {
    return run_process(FERRULE_BINARY, args, dir);
}

}  // namespace ferrule::testing
