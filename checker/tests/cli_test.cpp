// Runs the built checker on scratch trees, as the integration suite does.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scratch_tree.hpp"

namespace ferrule {
namespace {

using testing::run_ferrule;
using testing::ScratchTree;
using testing::write_standard_tree;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Cli, DefaultStrategyKeepsRootTagsAndDropsTheIgnoredTree) {
    const ScratchTree tree;
    write_standard_tree(tree, std::nullopt, true);
    const ProcessResult result = run_ferrule(tree.path(), {"check", "--json"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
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
    EXPECT_EQ(result.err, "");
}

TEST(Cli, StrategyOffReportsTheIgnoredTree) {
    const ScratchTree tree;
    write_standard_tree(tree, "off", true);
    const ProcessResult result = run_ferrule(tree.path(), {"check", "--json"});
    EXPECT_EQ(result.exit_code, 1) << result.err;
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
    EXPECT_TRUE(contains(result.out, "{\"path\": \"CMakeLists.txt\", \"line\": 1}")) << result.out;
}

TEST(Cli, UnknownStrategyIsAManifestError) {
    const ScratchTree tree;
    write_standard_tree(tree, "tracked", true);
    const ProcessResult result = run_ferrule(tree.path(), {"check"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "error[manifest_error]: unknown git strategy: git 'tracked' (expected \"auto\" or "
              "\"off\")\n"
              "  --> ferrule.toml:3:7\n");
}

TEST(Cli, OverlappingRootsRecordEachTagOnce) {
    const ScratchTree tree;
    tree.write("ferrule.toml",
               "[scan]\nroots = [\"src\", \".\"]\n[[requirements]]\nid = \"REQ-OVERLAP-ONE\"\n"
               "required_stages = [\"impl\"]\n");
    tree.write("src/lib.rs", "// [impl->REQ-OVERLAP-ONE]\n");
    tree.git({"init", "--quiet"});
    tree.git({"add", "-A"});
    const ProcessResult result = run_ferrule(tree.path(), {"check", "--json"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(contains(result.out,
                         "          \"evidence\": [\n"
                         "            {\"path\": \"src/lib.rs\", \"line\": 1}\n"
                         "          ]\n"))
        << result.out;
    EXPECT_TRUE(contains(result.out, "\"files_scanned\": 2\n")) << result.out;
}

TEST(Cli, PlainCheckPrintsASummary) {
    const ScratchTree tree;
    write_standard_tree(tree, "off", false);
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

TEST(Cli, DoesNotReadATrackedFileThroughALinkedDirectory) {
    const ScratchTree outside;
    outside.write("f.c", "[impl->REQ-OUTSIDE]\n");
    const ScratchTree tree;
    tree.write("ferrule.toml", "[scan]\nroots = [\".\"]\n");
    tree.write("d/f.c", "text\n");
    tree.git({"init", "--quiet"});
    tree.git({"add", "-A"});
    std::filesystem::remove_all(tree.path() / "d");
    if (const std::string why = testing::make_link(outside.path(), tree.path() / "d");
        !why.empty()) {
        GTEST_SKIP() << why;
    }
    const ProcessResult result = run_ferrule(tree.path(), {"check"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "checked 1 file: 0 requirements, 0 findings\n");
}

TEST(Cli, ReportsATextFileTooLargeToReadAndSkipsALargeBinaryOne) {
    const ScratchTree tree;
    tree.write("ferrule.toml", "[scan]\nroots = [\".\"]\ngit = \"off\"\n");
    tree.write("huge.txt", std::string(8192, 'x') + "\n[impl->REQ-HUGE]\n");
    tree.write("huge.bin", std::string("\0[impl->REQ-HUGE]\n", 18));
    // Sparse: the files take no room on disk beyond their first bytes.
    for (const char* name : {"huge.txt", "huge.bin"}) {
        tree.extend(name, (std::size_t{64} << 20) + 1);
    }
    const ProcessResult result = run_ferrule(tree.path(), {"check"});
    EXPECT_EQ(result.exit_code, 1) << result.err;
    EXPECT_EQ(result.out,
              "finding[too_large] huge.txt: file is larger than 64 MiB; its tags are not read\n"
              "checked 1 file: 0 requirements, 1 finding\n");
}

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
    if (!GetParam().manifest.empty()) {
        tree.write("ferrule.toml", GetParam().manifest);
    }
    const ProcessResult result = run_ferrule(tree.path(), GetParam().args);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(contains(result.err, GetParam().message)) << result.err;
}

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
    const ScratchTree tree;
    const ProcessResult result = run_ferrule(tree.path(), {"--help"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(result.out.starts_with("Usage: ferrule check [--json]\n")) << result.out;
}

TEST(Cli, MissingGitIsAClearError) {
    const ScratchTree tree;
    write_standard_tree(tree, std::nullopt, false);
    const testing::ScopedEnv no_path("PATH", (tree.path() / "empty").string());
    const ProcessResult result = run_ferrule(tree.path(), {"check"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_TRUE(result.err.starts_with("error[git_error]: git is not available")) << result.err;
}

}  // namespace
}  // namespace ferrule
