// Scratch directories and the fixture files, byte for byte, and the git index of both work trees.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "fixture.hpp"
#include "scenarios.hpp"
#include "temporary_folder.hpp"

namespace {

using scan_enumeration::make_overlapping_roots_tree;
using scan_enumeration::make_work_tree;
using scan_enumeration::manifest_text;
using scan_enumeration::scratch_dir;
using scan_enumeration::write_file;
using selftest::ScopedVariable;
using selftest::TemporaryFolder;
using testing::ElementsAre;
using testing::HasSubstr;

std::string read_bytes(const std::filesystem::path& path) {
    // Binary mode and stream buffer iterators keep each byte, white space included. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The entries of a directory tree as relative names, ".git" left out.
std::set<std::string> tree_entries(const std::filesystem::path& root) {
    std::set<std::string> entries;
    // The loop uses the iterator itself because only the iterator can be told not to descend. The
    // `continue` still advances it, so ".git" is neither listed nor entered.
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        if (it->path().filename() == ".git") {
            it.disable_recursion_pending();
            continue;
        }
        entries.insert(std::filesystem::relative(it->path(), root).string());
    }
    return entries;
}

std::string git_output(const std::filesystem::path& directory, std::vector<std::string> arguments) {
    auto output = scan_enumeration::run_program("git", arguments, directory);
    // Both a git that did not start and one that exited with an error raise an exception, so a
    // caller never compares the output of a failed command.
    if (!output || output.value().exit_code != 0) {
        throw std::runtime_error("git did not run");
    }
    return output.value().standard_output;
}

// Every test works below a temporary directory of its own, removed afterwards.
class FixtureFiles : public testing::Test {
  protected:
    // Declared before `tmpdir`, whose initial value is this folder's path.
    TemporaryFolder temp;
    ScopedVariable tmpdir{"TMPDIR", temp.path().string()};
};

struct ManifestCase {
    const char* name;
    // Absent means the manifest has no `git` line at all, which differs from an empty strategy,
    // written as `git = ""`.
    std::optional<std::string_view> strategy;
    std::string_view text;
    std::size_t size;
};

class ManifestText : public testing::TestWithParam<ManifestCase> {};

TEST_P(ManifestText, IsExactlyTheExpectedBytes) {
    const std::string manifest = manifest_text(GetParam().strategy);
    EXPECT_EQ(manifest, GetParam().text);
    EXPECT_EQ(manifest.size(), GetParam().size);
}

// The sizes follow from the `git` line. Without one the text has 87 bytes; the line adds 9 bytes
// plus the length of the strategy, so "off" gives 87 + 9 + 3 = 99 and the empty strategy 96. The
// last case shows that the strategy goes between the quotes without escaping: its quote and line
// feed appear as they are, and its 5 bytes give 101.
INSTANTIATE_TEST_SUITE_P(
    Strategies, ManifestText,
    testing::Values(
        ManifestCase{"no_strategy", std::nullopt,
                     "[scan]\nroots = [\".\"]\n[[requirements]]\nid = \"REQ-BUILD-ROOT\"\n"
                     "required_stages = [\"impl\"]\n",
                     87},
        ManifestCase{"off", "off",
                     "[scan]\nroots = [\".\"]\ngit = \"off\"\n[[requirements]]\nid = "
                     "\"REQ-BUILD-ROOT\"\nrequired_stages = [\"impl\"]\n",
                     99},
        ManifestCase{"tracked", "tracked",
                     "[scan]\nroots = [\".\"]\ngit = \"tracked\"\n[[requirements]]\nid = "
                     "\"REQ-BUILD-ROOT\"\nrequired_stages = [\"impl\"]\n",
                     103},
        ManifestCase{"empty", "",
                     "[scan]\nroots = [\".\"]\ngit = \"\"\n[[requirements]]\nid = "
                     "\"REQ-BUILD-ROOT\"\nrequired_stages = [\"impl\"]\n",
                     96},
        ManifestCase{"quote_and_line_feed", "a\"b\nc",
                     "[scan]\nroots = [\".\"]\ngit = \"a\"b\nc\"\n[[requirements]]\nid = "
                     "\"REQ-BUILD-ROOT\"\nrequired_stages = [\"impl\"]\n",
                     101}),
    [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    std::uint32_t process_id;
    harness::Duration since_epoch;
    const char* name;
};

class ScratchDirName : public testing::TestWithParam<NameCase> {};

TEST_P(ScratchDirName, IsTheProcessIdAndTheNanosecondsSinceTheEpoch) {
    EXPECT_EQ(scan_enumeration::scratch_dir_name(GetParam().process_id, GetParam().since_epoch),
              GetParam().name);
}

// The time is one decimal number of nanoseconds: 1 second and 5 nanoseconds give 1000000005, and
// 100 nanoseconds after whole seconds appear as 000000100. Zero seconds add no leading zeros, so
// {0, 5} is just 5. The last reading has the largest 64-bit count of seconds, so its total in
// nanoseconds does not fit in 64 bits and must still be printed in full.
INSTANTIATE_TEST_SUITE_P(
    Readings, ScratchDirName,
    testing::Values(
        NameCase{7, {0, 0}, "fe-scanenum-7-0"}, NameCase{7, {0, 5}, "fe-scanenum-7-5"},
        NameCase{7, {1, 5}, "fe-scanenum-7-1000000005"},
        NameCase{4294967295, {1765839296, 123456789}, "fe-scanenum-4294967295-1765839296123456789"},
        NameCase{12, {1765839296, 100}, "fe-scanenum-12-1765839296000000100"},
        NameCase{
            1, {18446744073709551615u, 999999999}, "fe-scanenum-1-18446744073709551615999999999"}));

// Adds a parameter to the existing fixture, so each strategy also gets a temporary directory of
// its own.
class StandardWorkTree : public FixtureFiles,
                         public testing::WithParamInterface<std::optional<std::string_view>> {};

TEST_P(StandardWorkTree, HoldsTheFiveFilesWithOnlyTheRootOnesInTheIndex) {
    const std::filesystem::path root = make_work_tree(GetParam());

    EXPECT_EQ(root.parent_path(), temp.path());
    // The pattern asks for at least 19 digits without a leading zero, which is the length of the
    // present time in nanoseconds since the epoch.
    EXPECT_TRUE(std::regex_match(
        root.filename().string(),
        std::regex("fe-scanenum-" + std::to_string(::getpid()) + "-[1-9][0-9]{18,}")))
        << root;

    EXPECT_EQ(read_bytes(root / "ferrule.toml"), manifest_text(GetParam()));
    EXPECT_EQ(read_bytes(root / ".gitignore"), "build/\n");
    EXPECT_EQ(read_bytes(root / "CMakeLists.txt"), "# [impl->REQ-BUILD-ROOT]\n");
    EXPECT_EQ(read_bytes(root / "build/vendored.c"), "/* [impl->REQ-GENERATED-ONLY] */\n");
    EXPECT_EQ(read_bytes(root / "build/junk.md"), "[bad -> tag]\n");
    // The sizes repeat the check without going through `read_bytes`, so the two ways of reading
    // must agree.
    EXPECT_EQ(std::filesystem::file_size(root / ".gitignore"), 7u);
    EXPECT_EQ(std::filesystem::file_size(root / "CMakeLists.txt"), 25u);
    EXPECT_EQ(std::filesystem::file_size(root / "build/vendored.c"), 33u);
    EXPECT_EQ(std::filesystem::file_size(root / "build/junk.md"), 13u);
    // The set sorts by byte value, so the expected order is dot, capitals, then small letters.
    EXPECT_THAT(tree_entries(root),
                ElementsAre(".gitignore", "CMakeLists.txt", "build", "build/junk.md",
                            "build/vendored.c", "ferrule.toml"));

    EXPECT_EQ(git_output(root, {"ls-files"}), ".gitignore\nCMakeLists.txt\nferrule.toml\n");
    EXPECT_EQ(git_output(root, {"status", "--porcelain", "--ignored"}),
              "A  .gitignore\nA  CMakeLists.txt\nA  ferrule.toml\n!! build/\n");
}

INSTANTIATE_TEST_SUITE_P(Strategies, StandardWorkTree,
                         testing::Values(std::nullopt, "off", "tracked"), [](const auto& info) {
                             // The strategy without a value needs a name of its own, because a
                             // test name cannot be empty.
                             return std::string(info.param.value_or("no_strategy"));
                         });

TEST_F(FixtureFiles, OverlappingRootsTreeHoldsTheManifestAndOneTaggedFile) {
    const std::filesystem::path root = make_overlapping_roots_tree();
    EXPECT_EQ(root.parent_path(), temp.path());
    const std::string manifest = read_bytes(root / "ferrule.toml");
    // "src" lies inside ".", so both roots lead to the same `src/lib.rs`.
    EXPECT_EQ(manifest,
              "[scan]\nroots = [\"src\", \".\"]\n[[requirements]]\nid = \"REQ-OVERLAP-ONE\"\n"
              "required_stages = [\"impl\"]\n");
    EXPECT_EQ(manifest.size(), 95u);
    EXPECT_EQ(read_bytes(root / "src/lib.rs"), "// [impl->REQ-OVERLAP-ONE]\n");
    EXPECT_EQ(std::filesystem::file_size(root / "src/lib.rs"), 27u);
    EXPECT_THAT(tree_entries(root), ElementsAre("ferrule.toml", "src", "src/lib.rs"));
    // This tree has no ignore file, so each file is staged and no "!!" line appears.
    EXPECT_EQ(git_output(root, {"status", "--porcelain", "--ignored"}),
              "A  ferrule.toml\nA  src/lib.rs\n");
}

TEST_F(FixtureFiles, ScratchDirectoriesDifferByTimeAndStayOnDisk) {
    std::filesystem::path first;
    std::filesystem::path second;
    {
        // Both calls run in one process and share the process id, so only the time part of the
        // names can keep them apart.
        first = scratch_dir();
        second = scratch_dir();
    }
    EXPECT_NE(first, second);
    const std::string prefix = "fe-scanenum-" + std::to_string(::getpid()) + "-";
    EXPECT_TRUE(first.filename().string().starts_with(prefix)) << first;
    EXPECT_TRUE(second.filename().string().starts_with(prefix)) << second;
    // The checks come after the block has ended, and the directories must still be there. The
    // count below shows that the two calls created nothing else in the temporary directory.
    EXPECT_TRUE(std::filesystem::is_directory(first));
    EXPECT_TRUE(std::filesystem::is_directory(second));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(FixtureFiles, ScratchDirectoryReadsTheTemporaryDirectoryAtEachCall) {
    const std::filesystem::path other = temp.path() / "other/nested";
    std::filesystem::create_directories(other);
    // TMPDIR changes after the fixture has already set it, so a value remembered from an earlier
    // reading would give the wrong parent. The new directory lies below `temp`.
    ScopedVariable moved("TMPDIR", other.string());
    EXPECT_EQ(scratch_dir().parent_path(), other);
}

TEST_F(FixtureFiles, ScratchDirectoryCreatesAMissingTemporaryDirectory) {
    // Two levels are missing here, so creating only the last one would not be enough.
    const std::filesystem::path missing = temp.path() / "not/yet";
    ScopedVariable moved("TMPDIR", missing.string());
    EXPECT_EQ(scratch_dir().parent_path(), missing);
    EXPECT_TRUE(std::filesystem::is_directory(missing));
}

TEST_F(FixtureFiles, WriteFileCreatesParentsAndReplacesContentsCompletely) {
    const std::filesystem::path root = scratch_dir();
    write_file(root, "a/b/c.txt", "a longer first text\n");
    // The second text is shorter than the first: a write that did not truncate the file would
    // leave the tail of the old text after "short".
    write_file(root, "a/b/c.txt", "short");
    EXPECT_EQ(read_bytes(root / "a/b/c.txt"), "short");

    // Empty content must still create the file, here in a folder that already exists.
    write_file(root, "a/sibling", "");
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "a/sibling"));
    EXPECT_EQ(std::filesystem::file_size(root / "a/sibling"), 0u);

    // The length is given because the text contains a zero byte; without it the string would end
    // after 11 bytes and lose "\0end". The carriage return must also come back unchanged.
    const std::string raw("line\r\nnext\n\0end", 15);
    write_file(root, "raw.bin", raw);
    EXPECT_EQ(read_bytes(root / "raw.bin"), raw);
    EXPECT_THAT(tree_entries(root), ElementsAre("a", "a/b", "a/b/c.txt", "a/sibling", "raw.bin"));
}

}  // namespace
