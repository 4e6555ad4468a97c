// Enumeration where POSIX permissions keep the checker out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "file_enumeration.hpp"
#include "scratch_tree.hpp"

namespace ferrule {
namespace {

using testing::ScratchTree;
using Files = std::vector<std::string>;

// `roots` is pasted in as TOML array text, so the caller supplies the brackets and quotes.
Manifest manifest(const std::string& roots, const std::string& strategy) {
    return parse_manifest("[scan]\nroots = " + roots + "\ngit = \"" + strategy + "\"\n");
}

TEST(EnumerateFiles, OffReportsUnreadableDirectoriesAndGoesOn) {
    // Root passes permission checks, so the locked directory would be listed and the expected
    // finding would not appear.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root from reading";
    }
    const ScratchTree tree;
    tree.write("ok.txt", "text\n");
    tree.write("locked/a.txt", "text\n");
    namespace fs = std::filesystem;
    fs::permissions(tree.path() / "locked", fs::perms::none);
    const Enumeration result = enumerate_files(tree.path(), manifest("[\".\"]", "off"));
    // Access comes back before the first expectation, so that whatever the checks find, the
    // directory can be listed and emptied again.
    fs::permissions(tree.path() / "locked", fs::perms::owner_all);
    EXPECT_EQ(result.files, (Files{"ok.txt"}));
    const std::vector<Finding> expected{
        {"unreadable", "locked", 0, "cannot read directory locked: Permission denied"}};
    EXPECT_EQ(result.findings, expected);
}

}  // namespace
}  // namespace ferrule
