// The checker on Windows paths: "/" and "\" both separate the names of a scan root, a root with a
// drive or a leading separator is not relative, and what the walk and the scan see is reported
// with "/" between names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_enumeration.hpp"
#include "file_scan.hpp"
#include "file_system.hpp"
#include "manifest.hpp"
#include "scratch_tree.hpp"

namespace ferrule {
namespace {

using testing::ScratchTree;
using Files = std::vector<std::string>;

Manifest manifest(const std::string& roots, const std::string& strategy) {
    return parse_manifest("[scan]\nroots = " + roots + "\ngit = \"" + strategy + "\"\n");
}

TEST(WindowsManifest, BackslashesSeparateTheNamesOfARoot) {
    const Manifest read = manifest(R"(['src\sub', 'src/sub\', 'a\.\b\..\c'])", "off");
    ASSERT_EQ(read.roots.size(), 3u);
    EXPECT_EQ(read.roots[0].prefix, "src/sub");
    EXPECT_EQ(read.roots[1].prefix, "src/sub");
    EXPECT_EQ(read.roots[2].prefix, "a/c");
}

class WindowsRootNotRelative : public ::testing::TestWithParam<std::string> {};

TEST_P(WindowsRootNotRelative, IsAManifestError) {
    try {
        manifest("['" + GetParam() + "']", "off");
        FAIL() << "accepted the root " << GetParam();
    } catch (const ManifestError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "scan root \"" + GetParam() + "\" must be relative to the project root");
    }
}

INSTANTIATE_TEST_SUITE_P(Roots, WindowsRootNotRelative,
                         ::testing::Values(R"(C:\src)", "C:/src", "C:src", R"(\src)", "/src",
                                           R"(\\server\share)"));

TEST(WindowsEnumeration, WalksARootGivenWithBackslashesAndReportsSlashes) {
    const ScratchTree tree;
    tree.write("src/sub/deep.rs", "text\n");
    tree.write("src/sub/more/x.rs", "text\n");
    tree.write("src/lib.rs", "text\n");
    const Enumeration result = enumerate_files(tree.path(), manifest(R"(['src\sub'])", "off"));
    EXPECT_EQ(result.files, (Files{"src/sub/deep.rs", "src/sub/more/x.rs"}));
    EXPECT_TRUE(result.findings.empty());
}

TEST(WindowsScan, LeavesOutADirectoryInPlaceOfAListedFile) {
    const ScratchTree tree;
    tree.write("dir/a.c", "[impl->REQ-A]\n");
    tree.write("b.c", "[impl->REQ-B]\n");
    std::error_code error;
    const UniqueHandle root = open_root_directory(tree.path(), error);
    ASSERT_FALSE(error) << error.message();
    const std::vector<FileScan> scans = scan_files(root.get(), {"b.c", "dir", "dir/a.c"}, 1);
    ASSERT_EQ(scans.size(), 3u);
    EXPECT_EQ(scans[0].outcome, FileScan::Outcome::text);
    EXPECT_EQ(scans[1].outcome, FileScan::Outcome::not_a_file);
    EXPECT_EQ(scans[2].outcome, FileScan::Outcome::text);
}

TEST(WindowsScan, NamesThatWouldReachFurtherNameNoFile) {
    // A listed name is opened as one name: a colon would name a stream of a file, a separator a
    // path through more than one folder.
    const ScratchTree tree;
    tree.write("dir/a.c", "[impl->REQ-A]\n");
    std::error_code error;
    const UniqueHandle root = open_root_directory(tree.path(), error);
    ASSERT_FALSE(error) << error.message();
    const std::vector<FileScan> scans =
        scan_files(root.get(), {"dir/.", "dir/..", "dir:stream", "dir\\a.c"}, 1);
    for (const FileScan& scan : scans) {
        EXPECT_EQ(scan.outcome, FileScan::Outcome::not_a_file);
    }
}

}  // namespace
}  // namespace ferrule
