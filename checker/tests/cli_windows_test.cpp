// Runs the built checker on Windows where a file or folder is held open by another process that
// shares it with nobody: the checker cannot open it, and says so, whichever strategy lists it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "scratch_tree.hpp"
#include "unique_handle.hpp"

namespace ferrule {
namespace {

using testing::run_ferrule;
using testing::ScratchTree;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// `path` opened so that no one else can open it while this lives.
UniqueHandle held_alone(const std::filesystem::path& path) {
    // A share mode of 0 makes other attempts to open the path fail until this handle is closed.
    // CreateFileW opens a directory only with FILE_FLAG_BACKUP_SEMANTICS, so the one call serves
    // both the file test and the folder test.
    return UniqueHandle(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// The parameter is the text written as `git` in ferrule.toml, so each test runs once per listing
// strategy.
class CliHeldOpen : public ::testing::TestWithParam<std::string> {};

TEST_P(CliHeldOpen, FileIsAnUnreadableFinding) {
    const ScratchTree tree;
    tree.write("ferrule.toml", "[scan]\nroots = [\".\"]\ngit = \"" + GetParam() + "\"\n");
    tree.write("held.c", "[impl->REQ-HELD]\n");
    tree.write("free.c", "[impl->REQ-FREE]\n");
    tree.git({"init", "--quiet"});
    tree.git({"add", "-A"});
    // Taken only after `git add`, which has to read held.c itself. Being declared after `tree`,
    // the handle is also closed before `tree` is destroyed.
    const UniqueHandle held = held_alone(tree.path() / "held.c");
    ASSERT_TRUE(held.valid());
    const ProcessResult result = run_ferrule(tree.path(), {"check", "--json"});
    EXPECT_EQ(result.exit_code, 1) << result.err;
    // The match ends where the system's reason would begin, so the test does not depend on its
    // wording.
    EXPECT_TRUE(contains(result.out,
                         "{\"kind\": \"unreadable\", \"path\": \"held.c\", \"line\": 0, "
                         "\"message\": \"cannot read file: "))
        << result.out;
    // The tag in free.c is still reported, so one file that cannot be opened does not end the run.
    EXPECT_TRUE(contains(result.out, "\"path\": \"free.c\", \"line\": 1")) << result.out;
    EXPECT_FALSE(contains(result.out, "REQ-HELD")) << result.out;
}

TEST_P(CliHeldOpen, FolderIsOneUnreadableFinding) {
    const ScratchTree tree;
    tree.write("ferrule.toml", "[scan]\nroots = [\".\"]\ngit = \"" + GetParam() + "\"\n");
    tree.write("held/a.c", "[impl->REQ-HELD]\n");
    tree.write("held/b.c", "[impl->REQ-HELD]\n");
    tree.write("free.c", "[impl->REQ-FREE]\n");
    tree.git({"init", "--quiet"});
    tree.git({"add", "-A"});
    // Holding the folder does not hold the files in it. With "auto", git's index already names
    // held/a.c and held/b.c, yet the expected finding is for the folder.
    const UniqueHandle held = held_alone(tree.path() / "held");
    ASSERT_TRUE(held.valid());
    const ProcessResult result = run_ferrule(tree.path(), {"check", "--json"});
    EXPECT_EQ(result.exit_code, 1) << result.err;
    EXPECT_TRUE(contains(result.out,
                         "{\"kind\": \"unreadable\", \"path\": \"held\", \"line\": 0, "
                         "\"message\": \"cannot read directory held: "))
        << result.out;
    // The trailing slash matters: the finding for "held" itself is wanted, while one for held/a.c
    // or held/b.c would repeat it.
    EXPECT_FALSE(contains(result.out, "\"path\": \"held/")) << result.out;
    EXPECT_TRUE(contains(result.out, "\"path\": \"free.c\", \"line\": 1")) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Strategies, CliHeldOpen, ::testing::Values("auto", "off"));

}  // namespace
}  // namespace ferrule
