/*
 * Checks how scan_file classifies what a path leads to, which tags it finds, and that scan_files
 * keeps its results in step with its paths. Each test writes a scratch tree, opens its root as a
 * descriptor and passes paths relative to it. The first covers file kinds and the size limit,
 * including a FIFO and a socket that must not stall the scan; the second covers files around the
 * size of one read; the third runs the same paths with different thread counts.
 */
#include "file_scan.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <filesystem>
#include <string>

#include "scratch_tree.hpp"
#include "scratch_tree_posix.hpp"
#include "unique_fd.hpp"

namespace ferrule {
namespace {

namespace fs = std::filesystem;
using Outcome = FileScan::Outcome;

// An O_PATH descriptor cannot be read from; it serves as the starting point for relative paths.
// O_DIRECTORY makes the open fail if the path is not a directory.
UniqueFd open_root(const testing::ScratchTree& tree) {
    return UniqueFd(::open(tree.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

TEST(ScanFile, ReadsRegularFilesOnlyAndNeverBlocks) {
    const testing::ScratchTree tree;
    tree.write("text.c", "x\n[impl->REQ-A]\n");
    // The length is given because the text starts with a NUL byte, at which a plain C string would
    // end. One NUL, 13 bytes of tag and a newline make 15.
    tree.write("binary.bin", std::string("\0[impl->REQ-A]\n", 15));
    tree.write("dir/inner.c", "text\n");
    tree.write("huge.c", std::string(8192, 'x'));
    // The file grows to one byte past the limit, and the added part reads as zeros. It must still
    // count as too large, not binary, since its first 8192 bytes are text.
    fs::resize_file(tree.path() / "huge.c", kMaxTextBytes + 1);
    // A NUL at the very start makes the file binary even though it is also over the limit.
    tree.write("huge.bin", std::string(1, '\0'));
    fs::resize_file(tree.path() / "huge.bin", kMaxTextBytes + 1);
    fs::create_symlink("text.c", tree.path() / "link.c");
    // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo((tree.path() / "fifo").c_str(), 0600), 0);
    // A socket cannot be opened at all: it is left out, not reported.
    const UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = (tree.path() / "socket").string();
    // Strictly less leaves room for the closing NUL, which the zeroed `address` supplies because
    // copy() does not add one.
    ASSERT_LT(socket_path.size(), sizeof(address.sun_path));
    socket_path.copy(address.sun_path, socket_path.size());
    ASSERT_EQ(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)),
              0);
    // A FIFO whose writer has put a tag in it: a read would get the tag.
    const testing::FedFifo fed(tree.path() / "fed-fifo.c", "[impl->REQ-A]\n");

    const struct {
        const char* name;
        Outcome outcome;
    } cases[] = {
        {"text.c", Outcome::text},           {"binary.bin", Outcome::binary},
        {"huge.c", Outcome::too_large},      {"huge.bin", Outcome::binary},
        {"link.c", Outcome::not_a_file},     {"fifo", Outcome::not_a_file},
        {"dir", Outcome::not_a_file},        {"missing.c", Outcome::not_a_file},
        {"fed-fifo.c", Outcome::not_a_file}, {"socket", Outcome::not_a_file},
    };
    const UniqueFd root = open_root(tree);
    // One buffer serves the whole loop and the call after it, so what an earlier file left there
    // must not show up in a later result.
    std::vector<char> buffer;
    for (const auto& c : cases) {
        const FileScan scan = scan_file(root.get(), c.name, buffer);
        EXPECT_EQ(scan.outcome, c.outcome) << c.name;
    }
    // The tag must still be waiting in the FIFO: an outcome of not_a_file alone would not show
    // that nothing was read.
    EXPECT_EQ(fed.unread(), "[impl->REQ-A]\n") << "the FIFO was read";
    const FileScan text = scan_file(root.get(), "text.c", buffer);
    ASSERT_EQ(text.tags.tags.size(), 1u);
    EXPECT_EQ(text.tags.tags[0], (Tag{"impl", "REQ-A", 2}));
}

TEST(ScanFile, ReadsFilesLongerThanOneReadWhole) {
    const testing::ScratchTree tree;
    // The tag (13 bytes) sits on the last line: sizes one byte below, at and above the first read
    // (64 KiB), and well past it.
    for (const std::size_t lines : {65523u, 65524u, 65525u, 300000u}) {
        // The size is lines - 1 + 13 bytes, so 65523, 65524 and 65525 lines give 65535, 65536 and
        // 65537 bytes. No newline follows the tag, so losing even the last byte would lose the
        // tag.
        tree.write("long.c", std::string(lines - 1, '\n') + "[impl->REQ-A]");
        const UniqueFd root = open_root(tree);
        std::vector<char> buffer;
        const FileScan scan = scan_file(root.get(), "long.c", buffer);
        ASSERT_EQ(scan.outcome, Outcome::text) << lines;
        ASSERT_EQ(scan.tags.tags.size(), 1u) << lines;
        EXPECT_EQ(scan.tags.tags[0].line, lines);
    }
}

TEST(ScanFiles, GivesResultsInTheOrderOfThePathsWhateverTheThreads) {
    const testing::ScratchTree tree;
    std::vector<std::string> paths;
    for (int dir = 0; dir < 7; ++dir) {
        for (int file = 0; file < 40; ++file) {
            const std::string path =
                "d" + std::to_string(dir) + "/sub/f" + std::to_string(100 + file) + ".c";
            // The line of the tag tells the files apart.
            tree.write(path, std::string(static_cast<std::size_t>(dir * 40 + file), '\n') +
                                 "[impl->REQ-A]\n");
            paths.push_back(path);
        }
    }
    // Index 100 falls among the files of d2, so a path that does not exist sits in the middle of
    // the list and must keep its own place in the results.
    paths.insert(paths.begin() + 100, "d2/gone.c");
    const UniqueFd root = open_root(tree);
    for (const unsigned threads : {1u, 3u, 8u}) {
        const std::vector<FileScan> scans = scan_files(root.get(), paths, threads);
        ASSERT_EQ(scans.size(), paths.size());
        std::size_t expected_line = 1;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (paths[i] == "d2/gone.c") {
                EXPECT_EQ(scans[i].outcome, Outcome::not_a_file);
                continue;
            }
            ASSERT_EQ(scans[i].tags.tags.size(), 1u) << paths[i];
            EXPECT_EQ(scans[i].tags.tags[0].line, expected_line++) << paths[i];
        }
    }
}

}  // namespace
}  // namespace ferrule
