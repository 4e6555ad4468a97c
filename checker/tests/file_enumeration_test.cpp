#include "file_enumeration.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "scratch_tree.hpp"

namespace ferrule {
namespace {

using testing::ScopedEnv;
using testing::ScratchTree;
using Files = std::vector<std::string>;

Manifest manifest(const std::string& roots, const std::string& strategy) {
    return parse_manifest("[scan]\nroots = " + roots + "\ngit = \"" + strategy + "\"\n");
}

// Keeps git from finding a repository above the scratch tree, wherever the temporary
// directory lies.
ScopedEnv no_outer_repository(const ScratchTree& tree) {
    return ScopedEnv("GIT_CEILING_DIRECTORIES", tree.path().parent_path().string());
}

TEST(EnumerateFiles, AutoLeavesOutGitIgnoredTrees) {
    const ScratchTree tree;
    testing::write_standard_tree(tree, std::nullopt, true);
    tree.write("notes.txt", "untracked but not ignored\n");
    const Enumeration result = enumerate_files(tree.path(), manifest("[\".\"]", "auto"));
    EXPECT_EQ(result.files, (Files{".gitignore", "CMakeLists.txt", "ferrule.toml", "notes.txt"}));
    EXPECT_TRUE(result.findings.empty());
}

TEST(EnumerateFiles, AutoHonoursNestedGitignoreFiles) {
    const ScratchTree tree;
    tree.write(".gitignore", "*.log\n");
    tree.write("sub/.gitignore", "*.gen\nout/\n!keep.log\n");
    for (const char* name : {"a.gen", "x.log", "other/out/e.txt", "sub/b.gen", "sub/out/c.txt",
                             "sub/deeper/d.gen", "sub/deeper/f.txt", "sub/keep.log", "sub/y.log"}) {
        tree.write(name, "text\n");
    }
    tree.git({"init", "--quiet"});
    const Enumeration result = enumerate_files(tree.path(), manifest("[\".\"]", "auto"));
    EXPECT_EQ(result.files, (Files{".gitignore", "a.gen", "other/out/e.txt", "sub/.gitignore",
                                   "sub/deeper/f.txt", "sub/keep.log"}));
}

TEST(EnumerateFiles, AutoListsPathsRelativeToAProjectInsideAWorkTree) {
    const ScratchTree tree;
    tree.write(".gitignore", "proj/gen/\n");
    tree.write("outside.txt", "text\n");
    tree.write("proj/a.txt", "text\n");
    tree.write("proj/gen/b.txt", "text\n");
    tree.git({"init", "--quiet"});
    const Enumeration result = enumerate_files(tree.path() / "proj", manifest("[\".\"]", "auto"));
    EXPECT_EQ(result.files, (Files{"a.txt"}));
}

TEST(EnumerateFiles, OffWalksIgnoredTreesAndSkipsGitDirectories) {
    const ScratchTree tree;
    testing::write_standard_tree(tree, "off", true);
    tree.write("vendor/.git/HEAD", "[impl->REQ-NESTED]\n");
    tree.write("vendor/lib.c", "text\n");
    const Enumeration result = enumerate_files(tree.path(), manifest("[\".\"]", "off"));
    EXPECT_EQ(result.files, (Files{".gitignore", "CMakeLists.txt", "build/junk.md",
                                   "build/vendored.c", "ferrule.toml", "vendor/lib.c"}));
}

TEST(EnumerateFiles, AutoOutsideAWorkTreeWalksTheDisk) {
    const ScratchTree tree;
    const ScopedEnv ceiling = no_outer_repository(tree);
    testing::write_standard_tree(tree, std::nullopt, false);
    const Enumeration result = enumerate_files(tree.path(), manifest("[\".\"]", "auto"));
    EXPECT_EQ(result.files, (Files{".gitignore", "CMakeLists.txt", "build/junk.md",
                                   "build/vendored.c", "ferrule.toml"}));
}

TEST(EnumerateFiles, OffReportsUnreadableDirectoriesAndGoesOn) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root from reading";
    }
    const ScratchTree tree;
    tree.write("ok.txt", "text\n");
    tree.write("locked/a.txt", "text\n");
    namespace fs = std::filesystem;
    fs::permissions(tree.path() / "locked", fs::perms::none);
    const Enumeration result = enumerate_files(tree.path(), manifest("[\".\"]", "off"));
    fs::permissions(tree.path() / "locked", fs::perms::owner_all);
    EXPECT_EQ(result.files, (Files{"ok.txt"}));
    const std::vector<Finding> expected{
        {"unreadable", "locked", 0, "cannot read directory locked: Permission denied"}};
    EXPECT_EQ(result.findings, expected);
}

class EachStrategy : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        tree_.write("src/lib.rs", "text\n");
        tree_.write("src/sub/deep.rs", "text\n");
        tree_.write("src-extra/a.rs", "text\n");
        tree_.write("srcx", "text\n");
        tree_.write("top.txt", "text\n");
        tree_.git({"init", "--quiet"});
        tree_.git({"add", "-A"});
    }
    Enumeration run(const std::string& roots) const {
        return enumerate_files(tree_.path(), manifest(roots, GetParam()));
    }
    ScratchTree tree_;
};

TEST_P(EachStrategy, ListsAFileOnceUnderOverlappingRoots) {
    const Enumeration result = run("[\"src\", \".\", \"src/sub\", \"./src/\"]");
    EXPECT_EQ(result.files,
              (Files{"src-extra/a.rs", "src/lib.rs", "src/sub/deep.rs", "srcx", "top.txt"}));
}

TEST_P(EachStrategy, ListsOnlyFilesUnderTheRoots) {
    EXPECT_EQ(run("[\"src\"]").files, (Files{"src/lib.rs", "src/sub/deep.rs"}));
    EXPECT_EQ(run("[\"src/sub\", \"src-extra\"]").files,
              (Files{"src-extra/a.rs", "src/sub/deep.rs"}));
}

TEST_P(EachStrategy, ReportsRootsThatAreNotDirectories) {
    const Enumeration result =
        enumerate_files(tree_.path(), parse_manifest("[scan]\nroots = [\"src\",\n  \"nope\", "
                                                     "\"srcx\"]\ngit = \"" +
                                                     GetParam() + "\"\n"));
    EXPECT_EQ(result.files, (Files{"src/lib.rs", "src/sub/deep.rs"}));
    const std::vector<Finding> expected{
        {"missing_root", "ferrule.toml", 3, "scan root \"nope\" is not a directory"},
        {"missing_root", "ferrule.toml", 3, "scan root \"srcx\" is not a directory"}};
    EXPECT_EQ(result.findings, expected);
}

TEST_P(EachStrategy, DoesNotFollowSymbolicLinks) {
    std::filesystem::create_directory_symlink("src", tree_.path() / "linked-dir");
    std::filesystem::create_symlink("top.txt", tree_.path() / "linked.txt");
    tree_.git({"add", "-A"});
    EXPECT_EQ(run("[\".\"]").files,
              (Files{"src-extra/a.rs", "src/lib.rs", "src/sub/deep.rs", "srcx", "top.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Strategies, EachStrategy, ::testing::Values("auto", "off"));

TEST(EnumerateFiles, MissingGitIsAnErrorOnlyWhenGitIsNeeded) {
    const ScratchTree tree;
    testing::write_standard_tree(tree, std::nullopt, false);
    const ScopedEnv no_path("PATH", (tree.path() / "empty").string());
    try {
        enumerate_files(tree.path(), manifest("[\".\"]", "auto"));
        FAIL() << "enumerated without git";
    } catch (const GitError& error) {
        EXPECT_NE(std::string(error.what()).find("git is not available"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(enumerate_files(tree.path(), manifest("[\".\"]", "off")).files.size(), 5u);
}

}  // namespace
}  // namespace ferrule
