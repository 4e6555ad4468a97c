#include "scratch_tree.hpp"

#include <fstream>
#include <stdexcept>

namespace ferrule::testing {

namespace fs = std::filesystem;

namespace {

// A UTF-8 name as a path: its bytes as they are on POSIX systems, UTF-16 on Windows.
fs::path utf8_path(const std::string& name) {
    return fs::path(std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

}  // namespace

void ScratchTree::write(const std::string& name, std::string_view content) const {
    const fs::path file = path_ / utf8_path(name);
    fs::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!stream.flush()) {
        throw std::runtime_error("cannot write " + name);
    }
}

void ScratchTree::git(const std::vector<std::string>& args, const std::string& subdir) const {
    const ProcessResult result =
        run_process("git", args, subdir.empty() ? path_ : path_ / utf8_path(subdir));
    if (result.exit_code != 0) {
        throw std::runtime_error("git " + args.front() + " failed: " + result.err);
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
    tree.write("build/vendored.c", "/* [impl->REQ-GENERATED-ONLY] */\n");
    tree.write("build/junk.md", "[bad -> tag]\n");
    if (with_git) {
        tree.git({"init", "--quiet"});
        tree.git({"add", "-A"});
    }
}

std::string make_link(const fs::path& target, const fs::path& link, bool directory) {
    try {
        if (directory) {
            fs::create_directory_symlink(target, link);
        } else {
            fs::create_symlink(target, link);
        }
    } catch (const fs::filesystem_error& error) {
        return std::string("symbolic links cannot be made here: ") + error.what();
    }
    if (!fs::is_symlink(fs::symlink_status(link))) {
        return "a symbolic link was reported made, but is not there";
    }
    return {};
}

ProcessResult run_ferrule(const fs::path& dir, const std::vector<std::string>& args) {
    return run_process(FERRULE_BINARY, args, dir);
}

}  // namespace ferrule::testing
