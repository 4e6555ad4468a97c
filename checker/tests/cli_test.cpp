// Runs the built checker on scratch trees, as the integration suite does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_tree.hpp"

namespace ferrule {
namespace {

using testing::run_ferrule;
using testing::ScratchTree;
using testing::write_standard_tree;

// Used for reports that are checked in part; callers print the whole text on failure, as a bare
// false would not show what was found.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The tag in CMakeLists.txt must count as evidence, while the problems that the "off" strategy
// finds under build/ must leave no trace.
TEST(Cli, DefaultStrategyKeepsRootTagsAndDropsTheIgnoredTree) {
    const ScratchTree tree;
    write_standard_tree(tree, std::nullopt, true);
    const ProcessResult result = run_ferrule(tree.path(), {"check", "--json"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // The whole output is compared, so key order, indentation and the final line feed are fixed
    // too. The count of 3 is two below what the "off" strategy gives for the same tree.
    EXPECT_EQ(result.out,
              "{\n"
              "  \"requirements\": [\n"
              "    {\n"
              "      \"id\": \"REQ-BUILD-ROOT\",\n"
              "      \"stages\": {\n"
              "        \"impl\": {\n"
              "          \"required\": true,\n"
              "          \"evidence\": [\n"
              "            {\"path\": \"CMakeLists.txt\", \"line\": 1}\n"
              "          ]\n"
              "        }\n"
              "      }\n"
              "    }\n"
              "  ],\n"
              "  \"findings\": [],\n"
              "  \"files_scanned\": 3\n"
              "}\n");
    // A successful run writes nothing to standard error, which a caller may treat as a sign of
    // trouble.
    EXPECT_EQ(result.err, "");
}

TEST(Cli, StrategyOffReportsTheIgnoredTree) {
    const ScratchTree tree;
    // The same tree as in the default case, with git set up as well, so that only the strategy
    // differs.
    write_standard_tree(tree, "off", true);
    const ProcessResult result = run_ferrule(tree.path(), {"check", "--json"});
    EXPECT_EQ(result.exit_code, 1) << result.err;
    // One excerpt from the first finding to the count shows that there are exactly two findings
    // and in which order. The malformed tag's stage is "bad " with its blank, because the stage
    // runs up to the arrow.
    EXPECT_TRUE(contains(result.out,
                         "  \"findings\": [\n"
                         "    {\"kind\": \"malformed_tag\", \"path\": \"build/junk.md\", \"line\": "
                         "1, \"message\": \"malformed tag [bad -> tag]: stage \\\"bad \\\" is not "
                         "a stage name (a-z first, then a-z, 0-9, '_' or '-')\"},\n"
                         "    {\"kind\": \"undeclared_requirement\", \"path\": "
                         "\"build/vendored.c\", \"line\": 1, \"message\": \"tag "
                         "[impl->REQ-GENERATED-ONLY] names requirement REQ-GENERATED-ONLY, which "
                         "the manifest does not declare\"}\n"
                         "  ],\n"
                         "  \"files_scanned\": 5\n"))
        << result.out;
    // Evidence is still gathered when there are findings.
    EXPECT_TRUE(contains(result.out, "{\"path\": \"CMakeLists.txt\", \"line\": 1}")) << result.out;
}

TEST(Cli, UnknownStrategyIsAManifestError) {
    const ScratchTree tree;
    write_standard_tree(tree, "tracked", true);
    const ProcessResult result = run_ferrule(tree.path(), {"check"});
    // Exit code 2 is for runs that could not check at all, as opposed to 1 for a check with
    // findings.
    EXPECT_EQ(result.exit_code, 2);
    // No partial report may come out before the error.
    EXPECT_EQ(result.out, "");
    // The location 3:7 is the opening quote of the value in a line that reads git = "tracked", as
    // columns count from 1.
    EXPECT_EQ(result.err,
              "error[manifest_error]: unknown git strategy: git 'tracked' (expected \"auto\" or "
              "\"off\")\n"
              "  --> ferrule.toml:3:7\n");
}

TEST(Cli, OverlappingRootsRecordEachTagOnce) {
    const ScratchTree tree;
    // The root "." holds src as well, so src/lib.rs is reached from both roots. No git key is
    // given, which leaves the default strategy in force.
    tree.write("ferrule.toml",
               "[scan]\nroots = [\"src\", \".\"]\n[[requirements]]\nid = \"REQ-OVERLAP-ONE\"\n"
               "required_stages = [\"impl\"]\n");
    tree.write("src/lib.rs", "// [impl->REQ-OVERLAP-ONE]\n");
    // The default strategy works from git, so the tree is made a repository and its files are
    // added.
    tree.git({"init", "--quiet"});
    tree.git({"add", "-A"});
    const ProcessResult result = run_ferrule(tree.path(), {"check", "--json"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // The closing bracket right after the one entry is what rules out a second record of the same
    // tag.
    EXPECT_TRUE(contains(result.out,
                         "          \"evidence\": [\n"
                         "            {\"path\": \"src/lib.rs\", \"line\": 1}\n"
                         "          ]\n"))
        << result.out;
    // The manifest and src/lib.rs, each counted once although two roots cover them.
    EXPECT_TRUE(contains(result.out, "\"files_scanned\": 2\n")) << result.out;
}

TEST(Cli, PlainCheckPrintsASummary) {
    const ScratchTree tree;
    write_standard_tree(tree, "off", false);
    // Replaces the manifest that the standard tree came with: this one also requires the stage
    // "test", which no file provides.
    tree.write("ferrule.toml",
               "[scan]\nroots = [\".\"]\ngit = \"off\"\n[[requirements]]\nid = \"REQ-BUILD-ROOT\"\n"
               "required_stages = [\"impl\", \"test\"]\n");
    const ProcessResult result = run_ferrule(tree.path(), {"check"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out,
              "requirement REQ-BUILD-ROOT\n"
              "  impl: CMakeLists.txt:1\n"
              "  test: no evidence\n"
              "finding[malformed_tag] build/junk.md:1: malformed tag [bad -> tag]: stage \"bad \" "
              "is not a stage name (a-z first, then a-z, 0-9, '_' or '-')\n"
              "finding[undeclared_requirement] build/vendored.c:1: tag [impl->REQ-GENERATED-ONLY] "
              "names requirement REQ-GENERATED-ONLY, which the manifest does not declare\n"
              "finding[missing_evidence] ferrule.toml:5: requirement REQ-BUILD-ROOT has no "
              "evidence for stage test\n"
              "checked 5 files: 1 requirement, 3 findings\n");
}

TEST(Cli, SkipsBinaryFilesAndKeepsReportsValidForOddNames) {
    const ScratchTree tree;
    tree.write("ferrule.toml", "[scan]\nroots = [\".\"]\ngit = \"off\"\n");
    // The leading NUL makes the file binary, so the tag after it must not be read. The length is
    // explicit because construction from a plain C string would stop at that NUL.
    tree.write("blob.bin", std::string("\0[impl->REQ-IN-BINARY]\n", 24));
    // Four awkward bytes in one name: a double quote, a backslash, FF, which is not valid in
    // UTF-8, and the control character 01.
    tree.write("we\"ird\\\xFF\x01.c", "[impl->REQ-ODD]\n");
    const ProcessResult result = run_ferrule(tree.path(), {"check", "--json"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_FALSE(contains(result.out, "REQ-IN-BINARY")) << result.out;
    EXPECT_TRUE(
        contains(result.out, "\"path\": \"we\\\"ird\\\\\xEF\xBF\xBD\\u0001.c\", \"line\": 1"))
        << result.out;
    // A raw FF anywhere would make the output invalid UTF-8 and so invalid JSON.
    EXPECT_FALSE(contains(result.out, "\xFF"));
    EXPECT_TRUE(contains(result.out, "\"files_scanned\": 2\n")) << result.out;
}

TEST(Cli, ReportsUnreadableFilesAsFindings) {
    // Asks for the effective user, since that is whose rights decide about reading.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root from reading";
    }
    const ScratchTree tree;
    tree.write("ferrule.toml", "[scan]\nroots = [\".\"]\ngit = \"off\"\n");
    tree.write("secret.txt", "[impl->REQ-HIDDEN]\n");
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
    // The order matters: the index must list fifo.c as a regular file before a FIFO takes over its
    // path.
    std::filesystem::remove(tree.path() / "fifo.c");
    const testing::FedFifo fifo(tree.path() / "fifo.c", "[impl->REQ-FIFO]\n");
    const ProcessResult result = run_ferrule(tree.path(), {"check"});
    EXPECT_EQ(result.exit_code, 1) << result.err;
    // The manifest is the one file checked. Had the FIFO been read, its tag would have supplied
    // the evidence that is reported missing.
    EXPECT_EQ(result.out,
              "requirement REQ-FIFO\n"
              "  impl: no evidence\n"
              "finding[missing_evidence] ferrule.toml:5: requirement REQ-FIFO has no evidence for "
              "stage impl\n"
              "checked 1 file: 1 requirement, 1 finding\n");
    // Reading a FIFO uses up its bytes, so finding them all still there proves that none were
    // taken.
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
        // Each round goes one directory deeper: d/f.c, then d/d/f.c, down to 60 levels.
        dir += "d/";
        files.push_back(dir + "f.c");
        tree.write(files.back(), "[impl->REQ-DEEP]\n");
    }
    tree.git({"init", "--quiet"});
    tree.git({"add", "-A"});
    // The limit is set in a shell so that only the checker runs under it, not the test. If ulimit
    // fails, && keeps the checker from running and the exit code check fails.
    const ProcessResult result =
        run_process("sh", {"-c", "ulimit -n 40 && exec \"$0\" check", FERRULE_BINARY}, tree.path());
    EXPECT_EQ(result.exit_code, 1) << result.err;

    std::vector<std::string> unreadable;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        const std::string kind = "finding[unreadable] ";
        if (line.starts_with(kind)) {
            // Any other reason would mean that something besides the descriptor limit went wrong.
            EXPECT_TRUE(line.ends_with(": Too many open files")) << line;
            // The path ends at the first ": ", as the generated paths hold no such pair. A
            // directory's message repeats the path later in the line, which is why the search must
            // not start from the end.
            unreadable.push_back(line.substr(kind.size(), line.find(": ") - kind.size()));
        }
    }
    // Guards the test itself: if no path was refused, the checks below would say nothing about
    // running out.
    EXPECT_FALSE(unreadable.empty()) << "the descriptor limit did not bite:\n" << result.out;
    // An unreadable directory stands for its whole subtree, so "d/d" covers "d/d/f.c" but not
    // "d/f.c".
    const auto reported = [&](const std::string& path) {
        return std::any_of(unreadable.begin(), unreadable.end(), [&](const std::string& u) {
            return path == u || path.starts_with(u + "/");
        });
    };
    // Every file is read, which its tag of an undeclared requirement shows, or lies at or below
    // a path reported unreadable.
    std::size_t read = reported("ferrule.toml") ? 0 : 1;
    std::vector<std::string> left_out;
    for (const std::string& file : files) {
        // The undeclared requirement is on purpose: its finding is a receipt that this very file
        // was read.
        if (contains(result.out, "finding[undeclared_requirement] " + file + ":1: ")) {
            ++read;
        } else if (!reported(file)) {
            left_out.push_back(file);
        }
    }
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // paths concerned.
    EXPECT_EQ(left_out, std::vector<std::string>{}) << "left out without a finding";
    // The summary must agree with the receipts, plus one for the manifest when that was readable.
    EXPECT_TRUE(contains(result.out, "checked " + std::to_string(read) + " files: ")) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Strategies, CliEachStrategy, ::testing::Values("auto", "off"));

// One parameter set: which permissions the directory keeps, and which strategy must cope with
// them.
struct LockedCase {
    std::string name;
    std::string strategy;
    std::filesystem::perms perms;
};

// Must stay in the struct's namespace, where GoogleTest looks it up; a failing case is then shown
// by name and not as bytes.
void PrintTo(const LockedCase& locked_case, std::ostream* os) {
    *os << locked_case.name;
}

class CliLockedDirectory : public ::testing::TestWithParam<LockedCase> {};

TEST_P(CliLockedDirectory, IsOneUnreadableFindingWhateverTheStrategy) {
    const ScratchTree tree;
    tree.write("ferrule.toml",
               manifest_requiring(GetParam().strategy, "REQ-LOCKED", "[\"impl\", \"test\"]"));
    // Evidence outside the locked directory must survive, so this file supplies the stage "test"
    // while "impl" exists only behind the lock.
    tree.write("ok.c", "[test->REQ-LOCKED]\n");
    tree.write("locked/a.c", "[impl->REQ-LOCKED]\n");
    tree.write("locked/sub/b.c", "[impl->REQ-LOCKED]\n");
    tree.git({"init", "--quiet"});
    tree.git({"add", "-A"});
    namespace fs = std::filesystem;
    // Locked only after "git add", which has to read the files; the index therefore lists files
    // that the checker cannot reach.
    fs::permissions(tree.path() / "locked", GetParam().perms);
    // Root passes through permissions, so the checker must run as a user without privileges; no
    // result means that this could not be arranged.
    const std::optional<ProcessResult> result = testing::run_ferrule_unprivileged(tree, {"check"});
    // Comes before the skip and the checks, so the directory is accessible again on every path out
    // of the test.
    fs::permissions(tree.path() / "locked", fs::perms::owner_all);
    if (!result) {
        GTEST_SKIP() << "running as root, and the scratch tree cannot be handed to a user without "
                        "privileges (setpriv missing, or the temporary directory closed to uid "
                        "65534)";
    }
    EXPECT_EQ(result->exit_code, 1) << result->err;
    // Neither a.c nor sub/b.c is named: the one finding for "locked" speaks for both, and only
    // ok.c and the manifest count as checked.
    EXPECT_EQ(result->out,
              "requirement REQ-LOCKED\n"
              "  impl: no evidence\n"
              "  test: ok.c:1\n"
              "finding[missing_evidence] ferrule.toml:5: requirement REQ-LOCKED has no evidence "
              "for stage impl\n"
              "finding[unreadable] locked: cannot read directory locked: Permission denied\n"
              "checked 2 files: 1 requirement, 2 findings\n");
}

// Owner-read without the execute bit allows listing names but not opening what they name. The
// expected report does not tell this case from no permissions at all.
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
    // The limit of 64 KiB is inherited through exec. A checker that relied on a usual main stack
    // would crash, and the exit code would not be 1.
    const ProcessResult result =
        run_process("sh", {"-c", "ulimit -s 64 && exec \"$0\" check", FERRULE_BINARY}, tree.path());
    EXPECT_EQ(result.exit_code, 1) << result.err;
    EXPECT_TRUE(contains(result.out, "checked 5 files: 1 requirement, 2 findings\n")) << result.out;
}

TEST(Cli, RunsNoCommandThatTheRepositoryConfigures) {
    const ScratchTree tree;
    write_standard_tree(tree, std::nullopt, true);
    const std::string marker = (tree.path() / "ran").string();
    // Set after the repository exists, as it goes into that repository's own configuration. The
    // marker's path is absolute, so it does not matter in which directory the command would run.
    tree.git({"config", "core.fsmonitor", "touch '" + marker + "'; false"});
    const ProcessResult result = run_ferrule(tree.path(), {"check", "--json"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // Exit code 0 alone would not do, since the command could have run without spoiling the check.
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the configured command ran";
}

TEST(Cli, DoesNotReadATrackedFileThroughALinkedDirectory) {
    // A separate tree holds the link's target, so the tagged file lies outside the project root.
    const ScratchTree outside;
    outside.write("f.c", "[impl->REQ-OUTSIDE]\n");
    const ScratchTree tree;
    tree.write("ferrule.toml", "[scan]\nroots = [\".\"]\n");
    tree.write("d/f.c", "text\n");
    tree.git({"init", "--quiet"});
    tree.git({"add", "-A"});
    // Git still lists d/f.c after the directory is replaced by a link, and opening that path
    // plainly would follow the link to the outside file.
    std::filesystem::remove_all(tree.path() / "d");
    std::filesystem::create_directory_symlink(outside.path(), tree.path() / "d");
    const ProcessResult result = run_ferrule(tree.path(), {"check"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // REQ-OUTSIDE is not declared, so reading the file would have given a finding and a count of
    // 2.
    EXPECT_EQ(result.out, "checked 1 file: 0 requirements, 0 findings\n");
}

TEST(Cli, ReportsATextFileTooLargeToReadAndSkipsALargeBinaryOne) {
    const ScratchTree tree;
    tree.write("ferrule.toml", "[scan]\nroots = [\".\"]\ngit = \"off\"\n");
    // The 8192 letters fill the part that is probed for a NUL byte. The zeros that the resizing
    // adds lie beyond it, so the file still passes as text.
    tree.write("huge.txt", std::string(8192, 'x') + "\n[impl->REQ-HUGE]\n");
    tree.write("huge.bin", std::string("\0[impl->REQ-HUGE]\n", 18));
    // Sparse: the files take no room on disk beyond their first bytes.
    for (const char* name : {"huge.txt", "huge.bin"}) {
        // One byte over the limit: 64 << 20 is 67108864, the size of 64 MiB.
        std::filesystem::resize_file(tree.path() / name, (std::size_t{64} << 20) + 1);
    }
    const ProcessResult result = run_ferrule(tree.path(), {"check"});
    EXPECT_EQ(result.exit_code, 1) << result.err;
    // The text file gets a finding but does not count as checked; the binary one is passed over
    // silently although it is just as large.
    EXPECT_EQ(result.out,
              "finding[too_large] huge.txt: file is larger than 64 MiB; its tags are not read\n"
              "checked 1 file: 0 requirements, 1 finding\n");
}

TEST(Cli, EscapesControlCharactersInThePlainReportOnly) {
    const ScratchTree tree;
    tree.write("ferrule.toml", "[scan]\nroots = [\".\"]\ngit = \"off\"\n");
    // In a C++ literal a hex escape runs on over hex digits, and here "[" and "." end the two
    // escapes.
    tree.write("red\x1b[31m\x07.c", "[impl->REQ-ESC]\n");
    const ProcessResult plain = run_ferrule(tree.path(), {"check"});
    // The escapes in the expected text are literal characters: a backslash, an x and two hex
    // digits.
    EXPECT_EQ(plain.out,
              "finding[undeclared_requirement] red\\x1b[31m\\x07.c:1: tag [impl->REQ-ESC] names "
              "requirement REQ-ESC, which the manifest does not declare\n"
              "checked 2 files: 0 requirements, 1 finding\n");
    const ProcessResult json = run_ferrule(tree.path(), {"check", "--json"});
    EXPECT_TRUE(contains(json.out, "\"path\": \"red\\u001b[31m\\u0007.c\", \"line\": 1"))
        << json.out;
}

// One rejected call: the arguments, the manifest in place and a piece of the message that must
// appear on standard error.
struct ErrorCase {
    std::string name;
    std::vector<std::string> args;
    std::string manifest;  // empty: no manifest file
    std::string message;
};

void PrintTo(const ErrorCase& error_case, std::ostream* os) {
    *os << error_case.name;
}

class CliRejects : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CliRejects, WithExitCodeTwoAndAMessage) {
    const ScratchTree tree;
    // Lets a case run in a directory without any manifest, which an empty file would not
    // reproduce.
    if (!GetParam().manifest.empty()) {
        tree.write("ferrule.toml", GetParam().manifest);
    }
    const ProcessResult result = run_ferrule(tree.path(), GetParam().args);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    // Only a part is compared, because some messages go on with details that the cases leave open,
    // such as what follows "no manifest: ".
    EXPECT_TRUE(contains(result.err, GetParam().message)) << result.err;
}

// The two manifest errors with contents differ in kind: an array left open is a syntax error,
// while roots = 1 parses and fails on its type, located at 2:9 where the value 1 stands. The usage
// cases have a valid manifest, so only the arguments can be at fault.
INSTANTIATE_TEST_SUITE_P(
    Errors, CliRejects,
    ::testing::Values(
        ErrorCase{"NoManifest", {"check", "--json"}, "", "error[manifest_error]: no manifest: "},
        ErrorCase{"SyntaxError",
                  {"check"},
                  "[scan]\nroots = [\".\"\n",
                  "error[manifest_error]: TOML syntax error: "},
        ErrorCase{"WrongType",
                  {"check", "--json"},
                  "[scan]\nroots = 1\n",
                  "error[manifest_error]: wrong type: roots must be an array, found an integer\n"
                  "  --> ferrule.toml:2:9\n"},
        ErrorCase{"NoCommand", {}, "[scan]\nroots = [\".\"]\n", "error[usage_error]: no command"},
        ErrorCase{"UnknownCommand",
                  {"scan"},
                  "[scan]\nroots = [\".\"]\n",
                  "error[usage_error]: unknown command 'scan'\n\nUsage: ferrule check [--json]"},
        ErrorCase{"UnknownOption",
                  {"check", "--yaml"},
                  "[scan]\nroots = [\".\"]\n",
                  "error[usage_error]: unknown option '--yaml' for check"}),
    [](const auto& info) { return info.param.name; });

TEST(Cli, HelpGoesToStandardOutput) {
    // The tree is empty, so help must work without a manifest.
    const ScratchTree tree;
    const ProcessResult result = run_ferrule(tree.path(), {"--help"});
    EXPECT_EQ(result.exit_code, 0);
    // Only the start is fixed, which leaves the rest of the help text free to change.
    EXPECT_TRUE(result.out.starts_with("Usage: ferrule check [--json]\n")) << result.out;
}

TEST(Cli, MissingGitIsAClearError) {
    const ScratchTree tree;
    write_standard_tree(tree, std::nullopt, false);
    // Points PATH at a single directory inside the tree that holds no git, so the search for the
    // program finds nothing. The default strategy is in force and needs it.
    const testing::ScopedEnv no_path("PATH", (tree.path() / "empty").string());
    const ProcessResult result = run_ferrule(tree.path(), {"check"});
    // The missing program stops the run with an error instead of a silent change to the "off"
    // strategy.
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_TRUE(result.err.starts_with("error[git_error]: git is not available")) << result.err;
}

}  // namespace
}  // namespace ferrule
