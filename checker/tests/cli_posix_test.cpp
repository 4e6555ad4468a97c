// Runs the built checker on scratch trees with what only POSIX systems have: file names of any
// bytes, permissions, FIFOs, resource limits and configured commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_tree.hpp"
#include "scratch_tree_posix.hpp"

namespace ferrule {
namespace {

using testing::run_ferrule;
using testing::ScratchTree;
using testing::write_standard_tree;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Cli, SkipsBinaryFilesAndKeepsReportsValidForOddNames) {
    const ScratchTree tree;
    tree.write("ferrule.toml", "[scan]\nroots = [\".\"]\ngit = \"off\"\n");
    // The length is passed because a plain C string would end at the leading NUL, the byte that
    // marks this file as binary.
    tree.write("blob.bin", std::string("\0[impl->REQ-IN-BINARY]\n", 24));
    // The name holds a double quote, a backslash, the byte FF, which cannot occur in UTF-8, and
    // the control character 01, so each kind of JSON trouble is met once.
    tree.write("we\"ird\\\xFF\x01.c", "[impl->REQ-ODD]\n");
    const ProcessResult result = run_ferrule(tree.path(), {"check", "--json"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_FALSE(contains(result.out, "REQ-IN-BINARY")) << result.out;
    EXPECT_TRUE(
        contains(result.out, "\"path\": \"we\\\"ird\\\\\xEF\xBF\xBD\\u0001.c\", \"line\": 1"))
        << result.out;
    EXPECT_FALSE(contains(result.out, "\xFF"));
    // The manifest and the oddly named file count; the binary file does not.
    EXPECT_TRUE(contains(result.out, "\"files_scanned\": 2\n")) << result.out;
}

TEST(Cli, ReportsUnreadableFilesAsFindings) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root from reading";
    }
    const ScratchTree tree;
    tree.write("ferrule.toml", "[scan]\nroots = [\".\"]\ngit = \"off\"\n");
    tree.write("secret.txt", "[impl->REQ-HIDDEN]\n");
    // Done after writing, since the file could not be opened for writing afterwards.
    std::filesystem::permissions(tree.path() / "secret.txt", std::filesystem::perms::none);
    const ProcessResult result = run_ferrule(tree.path(), {"check", "--json"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(contains(result.out,
                         "{\"kind\": \"unreadable\", \"path\": \"secret.txt\", \"line\": 0, "
                         "\"message\": \"cannot read file: Permission denied\"}"))
        << result.out;
}

// A manifest with the root "." under the git strategy `strategy`, requiring the stages `stages`
// (a TOML array) of the requirement `id`, declared on line 5.
std::string manifest_requiring(const std::string& strategy, const std::string& id,
                               const std::string& stages) {
    return "[scan]\nroots = [\".\"]\ngit = \"" + strategy + "\"\n[[requirements]]\nid = \"" + id +
           "\"\nrequired_stages = " + stages + "\n";
}

// Each git strategy, run on one work tree, must report the same.
class CliEachStrategy : public ::testing::TestWithParam<std::string> {};

TEST_P(CliEachStrategy, LeavesOutAFifoInPlaceOfATrackedFileWithoutReadingIt) {
    const ScratchTree tree;
    tree.write("ferrule.toml", manifest_requiring(GetParam(), "REQ-FIFO", "[\"impl\"]"));
    tree.write("fifo.c", "text\n");
    tree.git({"init", "--quiet"});
    tree.git({"add", "-A"});
    // Removed only after "git add", so the index still lists fifo.c as a tracked file; the path
    // must also be free before a FIFO can be made there.
    std::filesystem::remove(tree.path() / "fifo.c");
    const testing::FedFifo fifo(tree.path() / "fifo.c", "[impl->REQ-FIFO]\n");
    const ProcessResult result = run_ferrule(tree.path(), {"check"});
    EXPECT_EQ(result.exit_code, 1) << result.err;
    // Only the manifest counts as checked, and the missing evidence shows that the tag waiting in
    // the FIFO was not used.
    EXPECT_EQ(result.out,
              "requirement REQ-FIFO\n"
              "  impl: no evidence\n"
              "finding[missing_evidence] ferrule.toml:5: requirement REQ-FIFO has no evidence for "
              "stage impl\n"
              "checked 1 file: 1 requirement, 1 finding\n");
    // The report alone could not show a read whose result was thrown away, so the bytes left in
    // the FIFO are compared as well.
    EXPECT_EQ(fifo.unread(), "[impl->REQ-FIFO]\n") << "the checker read from the FIFO";
}

TEST_P(CliEachStrategy, ReportsEveryFileItRunsOutOfDescriptorsFor) {
    // A tagged file on each of 60 levels: reaching the deepest takes more descriptors than the
    // limit of 40 leaves.
    const ScratchTree tree;
    tree.write("ferrule.toml", "[scan]\nroots = [\".\"]\ngit = \"" + GetParam() + "\"\n");
    std::vector<std::string> files;
    std::string dir;
    for (int level = 0; level < 60; ++level) {
        dir += "d/";
        files.push_back(dir + "f.c");
        tree.write(files.back(), "[impl->REQ-DEEP]\n");
    }
    tree.git({"init", "--quiet"});
    tree.git({"add", "-A"});
    const ProcessResult result =
        run_process("sh", {"-c", "ulimit -n 40 && exec \"$0\" check", FERRULE_BINARY}, tree.path());
    EXPECT_EQ(result.exit_code, 1) << result.err;

    std::vector<std::string> unreadable;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        const std::string kind = "finding[unreadable] ";
        if (line.starts_with(kind)) {
            EXPECT_TRUE(line.ends_with(": Too many open files")) << line;
            // Takes the path between the prefix and the first ": ". For "finding[unreadable] d/d:
            // cannot ..." the prefix has 20 characters and the colon is at 23, which leaves the 3
            // characters "d/d".
            unreadable.push_back(line.substr(kind.size(), line.find(": ") - kind.size()));
        }
    }
    // Without this check the test would pass emptily on a checker that needs few descriptors.
    EXPECT_FALSE(unreadable.empty()) << "the descriptor limit did not bite:\n" << result.out;
    const auto reported = [&](const std::string& path) {
        return std::any_of(unreadable.begin(), unreadable.end(), [&](const std::string& u) {
            // The slash keeps a reported path from covering siblings that merely begin with the
            // same letters.
            return path == u || path.starts_with(u + "/");
        });
    };
    // Every file is read, which its tag of an undeclared requirement shows, or lies at or below
    // a path reported unreadable.
    std::size_t read = reported("ferrule.toml") ? 0 : 1;
    std::vector<std::string> left_out;
    for (const std::string& file : files) {
        // With the prefix before it and ":1: " after it, d/f.c cannot match the finding of
        // d/d/f.c.
        if (contains(result.out, "finding[undeclared_requirement] " + file + ":1: ")) {
            ++read;
        } else if (!reported(file)) {
            left_out.push_back(file);
        }
    }
    EXPECT_EQ(left_out, std::vector<std::string>{}) << "left out without a finding";
    // Ties the printed count to the files seen as read, so a file that is counted but not read, or
    // the reverse, fails here.
    EXPECT_TRUE(contains(result.out, "checked " + std::to_string(read) + " files: ")) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Strategies, CliEachStrategy, ::testing::Values("auto", "off"));

// One way to lock a directory under one git strategy; the name becomes part of the test's name.
struct LockedCase {
    std::string name;
    std::string strategy;
    std::filesystem::perms perms;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const LockedCase& locked_case, std::ostream* os) {
    *os << locked_case.name;
}

class CliLockedDirectory : public ::testing::TestWithParam<LockedCase> {};

// Two tagged files lie in the locked directory, one of them a level deeper, yet a single finding
// for the topmost directory is expected.
TEST_P(CliLockedDirectory, IsOneUnreadableFindingWhateverTheStrategy) {
    const ScratchTree tree;
    tree.write("ferrule.toml",
               manifest_requiring(GetParam().strategy, "REQ-LOCKED", "[\"impl\", \"test\"]"));
    tree.write("ok.c", "[test->REQ-LOCKED]\n");
    tree.write("locked/a.c", "[impl->REQ-LOCKED]\n");
    tree.write("locked/sub/b.c", "[impl->REQ-LOCKED]\n");
    tree.git({"init", "--quiet"});
    tree.git({"add", "-A"});
    namespace fs = std::filesystem;
    fs::permissions(tree.path() / "locked", GetParam().perms);
    const std::optional<ProcessResult> result = testing::run_ferrule_unprivileged(tree, {"check"});
    // Restored before the result is looked at, so the directory is open again whether the test
    // skips or goes on.
    fs::permissions(tree.path() / "locked", fs::perms::owner_all);
    if (!result) {
        GTEST_SKIP() << "running as root, and the scratch tree cannot be handed to a user without "
                        "privileges (setpriv missing, or the temporary directory closed to uid "
                        "65534)";
    }
    EXPECT_EQ(result->exit_code, 1) << result->err;
    EXPECT_EQ(result->out,
              "requirement REQ-LOCKED\n"
              "  impl: no evidence\n"
              "  test: ok.c:1\n"
              "finding[missing_evidence] ferrule.toml:5: requirement REQ-LOCKED has no evidence "
              "for stage impl\n"
              "finding[unreadable] locked: cannot read directory locked: Permission denied\n"
              "checked 2 files: 1 requirement, 2 findings\n");
}

// Read permission alone lets a directory be listed but not entered, so its files stay out of
// reach; both kinds of lock must give the same report.
INSTANTIATE_TEST_SUITE_P(
    Permissions, CliLockedDirectory,
    ::testing::Values(LockedCase{"GitNoPermissions", "auto", std::filesystem::perms::none},
                      LockedCase{"OffNoPermissions", "off", std::filesystem::perms::none},
                      LockedCase{"GitReadOnly", "auto", std::filesystem::perms::owner_read},
                      LockedCase{"OffReadOnly", "off", std::filesystem::perms::owner_read}),
    [](const auto& info) { return info.param.name; });

TEST(Cli, RunsUnderATinyStackLimit) {
    const ScratchTree tree;
    write_standard_tree(tree, "off", false);
    // The shell's unit is 1024 bytes, so the checker starts with a stack limit of 64 KiB and must
    // still give the full report.
    const ProcessResult result =
        run_process("sh", {"-c", "ulimit -s 64 && exec \"$0\" check", FERRULE_BINARY}, tree.path());
    EXPECT_EQ(result.exit_code, 1) << result.err;
    EXPECT_TRUE(contains(result.out, "checked 5 files: 1 requirement, 2 findings\n")) << result.out;
}

TEST(Cli, RunsNoCommandThatTheRepositoryConfigures) {
    const ScratchTree tree;
    write_standard_tree(tree, std::nullopt, true);
    const std::string marker = (tree.path() / "ran").string();
    // Git runs the command set as core.fsmonitor when it looks for changed files, so the marker
    // file would betray any such run.
    tree.git({"config", "core.fsmonitor", "touch '" + marker + "'; false"});
    const ProcessResult result = run_ferrule(tree.path(), {"check", "--json"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the configured command ran";
}

TEST(Cli, EscapesControlCharactersInThePlainReportOnly) {
    const ScratchTree tree;
    tree.write("ferrule.toml", "[scan]\nroots = [\".\"]\ngit = \"off\"\n");
    // ESC and BEL would act on a terminal if the plain report printed them raw.
    tree.write("red\x1b[31m\x07.c", "[impl->REQ-ESC]\n");
    const ProcessResult plain = run_ferrule(tree.path(), {"check"});
    EXPECT_EQ(plain.out,
              "finding[undeclared_requirement] red\\x1b[31m\\x07.c:1: tag [impl->REQ-ESC] names "
              "requirement REQ-ESC, which the manifest does not declare\n"
              "checked 2 files: 0 requirements, 1 finding\n");
    const ProcessResult json = run_ferrule(tree.path(), {"check", "--json"});
    // JSON has its own escapes for the same two characters, so the \x form must not appear in its
    // place.
    EXPECT_TRUE(contains(json.out, "\"path\": \"red\\u001b[31m\\u0007.c\", \"line\": 1"))
        << json.out;
}

}  // namespace
}  // namespace ferrule
