/*
 * Checks which files an enumeration lists and which findings it returns, both with git's view of
 * the tree ("auto") and with a plain walk of the disk ("off"). Each test builds a scratch tree,
 * turns a small TOML text into a manifest and passes both to enumerate_files. Tests on
 * EachStrategy run under both strategies against one shared tree layout and expect the same
 * answer; the others pin down where the strategies differ, such as ignored files, or what happens
 * without a work tree or without git. Expected lists are in byte order of the path.
 */
#include "file_enumeration.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "below_root.hpp"
#include "file_scan.hpp"
#include "file_system.hpp"
#include "scratch_tree.hpp"

namespace ferrule {
namespace {

using testing::ScopedEnv;
using testing::ScratchTree;
using Files = std::vector<std::string>;

Manifest manifest(const std::string& roots, const std::string& strategy) {
    return parse_manifest("[scan]\nroots = " + roots + "\ngit = \"" + strategy + "\"\n");
}

// The listed files that the scan reads as regular files.
Files scanned_files(const std::filesystem::path& root, const Enumeration& enumeration) {
    std::error_code error;
    const UniqueHandle root_directory = open_root_directory(root, error);
    const std::vector<FileScan> scans = scan_files(root_directory.get(), enumeration.files, 2);
    Files files;
    for (std::size_t i = 0; i < scans.size(); ++i) {
        // scan_files returns one result per path in the same order, so index i names the same file
        // in both lists. A listed symbolic link comes back as not_a_file and is dropped here.
        if (scans[i].outcome != FileScan::Outcome::not_a_file) {
            files.push_back(enumeration.files[i]);
        }
    }
    return files;
}

// Keeps git from finding a repository above the scratch tree, wherever the temporary
// directory lies.
ScopedEnv no_outer_repository(const ScratchTree& tree) {
    // Git's upward search stops below the named directory. The setting must outlast the
    // enumeration, so callers keep the returned object in a local variable.
    return ScopedEnv("GIT_CEILING_DIRECTORIES", tree.path().parent_path().string());
}

TEST(EnumerateFiles, AutoLeavesOutGitIgnoredTrees) {
    const ScratchTree tree;
    testing::write_standard_tree(tree, std::nullopt, true);
    tree.write("notes.txt", "untracked but not ignored\n");
    const Enumeration result = enumerate_files(tree.path(), manifest("[\".\"]", "auto"));
    // The files under build/ exist on disk but are ignored, so they are absent. notes.txt was
    // never added to git, which does not keep it out.
    EXPECT_EQ(result.files, (Files{".gitignore", "CMakeLists.txt", "ferrule.toml", "notes.txt"}));
    EXPECT_TRUE(result.findings.empty());
}

TEST(EnumerateFiles, AutoHonoursNestedGitignoreFiles) {
    const ScratchTree tree;
    tree.write(".gitignore", "*.log\n");
    // These patterns hold only below sub/. So a.gen and other/out/e.txt stay listed,
    // sub/deeper/d.gen is dropped because a pattern without a slash matches at any depth, and
    // `!keep.log` brings back one file that the outer `*.log` excludes, while sub/y.log stays out.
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
    // The rule that hides gen/ lies above the project root and is written relative to the work
    // tree. It must still apply, while the listed path is a.txt and not proj/a.txt.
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
    // A .git directory further down must be skipped like the one at the top, while its neighbour
    // vendor/lib.c is listed.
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
    // With no work tree to ask, .gitignore has no effect and the files under build/ appear, as
    // they do with "off".
    EXPECT_EQ(result.files, (Files{".gitignore", "CMakeLists.txt", "build/junk.md",
                                   "build/vendored.c", "ferrule.toml"}));
}

class EachStrategy : public ::testing::TestWithParam<std::string> {
  protected:
    // src-extra and srcx begin with the same letters as src but lie outside it, so a root compared
    // as a bare string prefix would wrongly take them in.
    void SetUp() override {
        tree_.write("src/lib.rs", "text\n");
        tree_.write("src/sub/deep.rs", "text\n");
        tree_.write("src-extra/a.rs", "text\n");
        tree_.write("srcx", "text\n");
        tree_.write("top.txt", "text\n");
        tree_.git({"init", "--quiet"});
        // Tests that write more files or links later add them again, so that git's index knows
        // them too.
        tree_.git({"add", "-A"});
    }
    Enumeration run(const std::string& roots) const {
        return enumerate_files(tree_.path(), manifest(roots, GetParam()));
    }
    ScratchTree tree_;
};

TEST_P(EachStrategy, ListsAFileOnceUnderOverlappingRoots) {
    // "." already covers the other roots, and "./src/" is a second spelling of "src"; neither may
    // list a file twice.
    const Enumeration result = run("[\"src\", \".\", \"src/sub\", \"./src/\"]");
    // '-' sorts before '/', and '/' before 'x', hence src-extra/a.rs, then the files in src/, then
    // srcx.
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
    // make_link returns an empty string on success and otherwise the reason, which becomes the
    // skip message on systems that refuse to create links.
    if (const std::string why = testing::make_link("src", tree_.path() / "linked-dir");
        !why.empty()) {
        GTEST_SKIP() << why;
    }
    if (const std::string why = testing::make_link("top.txt", tree_.path() / "linked.txt", false);
        !why.empty()) {
        GTEST_SKIP() << why;
    }
    tree_.git({"add", "-A"});
    // The comparison is made after the scan because a strategy may list a link by its own name;
    // what counts is that nothing is read through it.
    EXPECT_EQ(scanned_files(tree_.path(), run("[\".\"]")),
              (Files{"src-extra/a.rs", "src/lib.rs", "src/sub/deep.rs", "srcx", "top.txt"}));
}

TEST_P(EachStrategy, RootsThatAreOrPassThroughLinksAreNotFollowed) {
    const ScratchTree outside;
    outside.write("secret.c", "[impl->REQ-OUTSIDE]\n");
    outside.write("sub/secret.c", "[impl->REQ-OUTSIDE]\n");
    if (const std::string why = testing::make_link(outside.path(), tree_.path() / "link");
        !why.empty()) {
        GTEST_SKIP() << why;
    }
    if (const std::string why = testing::make_link("src", tree_.path() / "src-link");
        !why.empty()) {
        GTEST_SKIP() << why;
    }
    // The three roots are a link itself, a path through a link that leaves the project, and a path
    // through one that stays inside it. All are refused alike, since the last would reach src/sub
    // by a second name.
    const Enumeration result = enumerate_files(
        tree_.path(),
        parse_manifest("[scan]\nroots = [\"link\", \"link/sub\", \"src-link/sub\"]\ngit = \"" +
                       GetParam() + "\"\n"));
    EXPECT_EQ(result.files, Files{});
    const std::string why = "\" is or passes through a symbolic link, which is not followed";
    const std::vector<Finding> expected{
        {"missing_root", "ferrule.toml", 2, "scan root \"link" + why},
        {"missing_root", "ferrule.toml", 2, "scan root \"link/sub" + why},
        {"missing_root", "ferrule.toml", 2, "scan root \"src-link/sub" + why}};
    EXPECT_EQ(result.findings, expected);
}

TEST_P(EachStrategy, DoesNotEnterDirectoriesTooDeep) {
    std::string deepest;
    // `<=` gives one level more than the limit: with 128 that is 129 times "d/", or 258
    // characters. Cutting the first two leaves the 128 levels that are still entered.
    for (std::size_t depth = 0; depth <= kMaxDirectoryDepth; ++depth) {
        deepest += "d/";
    }
    tree_.write(deepest.substr(2) + "in.c", "text\n");  // in the deepest directory entered
    tree_.write(deepest + "out.c", "text\n");           // one level below it
    tree_.git({"add", "-A"});
    // Depth counts from the project root, not from the scan root. Counted from "d", the 129th
    // directory would be only 128 levels down and would be entered.
    const Enumeration result = run("[\"d\"]");
    EXPECT_EQ(result.files, Files{deepest.substr(2) + "in.c"});
    // The finding names the directory without its trailing slash, and out.c inside it is not
    // listed.
    const std::vector<Finding> expected{
        {"too_deep", deepest.substr(0, deepest.size() - 1), 0,
         "directory lies more than 128 levels below the project root; not entered"}};
    EXPECT_EQ(result.findings, expected);
}

INSTANTIATE_TEST_SUITE_P(Strategies, EachStrategy, ::testing::Values("auto", "off"));

TEST(EnumerateFiles, AutoOutsideAWorkTreeDoesNotFollowLinks) {
    const ScratchTree outside;
    outside.write("sub/secret.c", "[impl->REQ-OUTSIDE]\n");
    const ScratchTree tree;
    const ScopedEnv ceiling = no_outer_repository(tree);
    if (const std::string why = testing::make_link(outside.path(), tree.path() / "link");
        !why.empty()) {
        GTEST_SKIP() << why;
    }
    tree.write("own.c", "text\n");
    // Here the enumeration itself is compared, without a scan: the walk does not list the link at
    // all.
    EXPECT_EQ(enumerate_files(tree.path(), manifest("[\".\"]", "auto")).files, Files{"own.c"});
    EXPECT_EQ(enumerate_files(tree.path(), manifest("[\"link/sub\"]", "auto")).findings.size(), 1u);
}

TEST(EnumerateFiles, MissingGitIsAnErrorOnlyWhenGitIsNeeded) {
    const ScratchTree tree;
    testing::write_standard_tree(tree, std::nullopt, false);
    // The new PATH leads to a place without git, so the program cannot be started.
    const ScopedEnv no_path("PATH", (tree.path() / "empty").string());
    try {
        enumerate_files(tree.path(), manifest("[\".\"]", "auto"));
        FAIL() << "enumerated without git";
    } catch (const GitError& error) {
        EXPECT_NE(std::string(error.what()).find("git is not available"), std::string::npos)
            << error.what();
    }
    // "off" lists its five files under the same PATH, so it does not need git.
    EXPECT_EQ(enumerate_files(tree.path(), manifest("[\".\"]", "off")).files.size(), 5u);
}

}  // namespace
}  // namespace ferrule
