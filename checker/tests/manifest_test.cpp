/*
 * Checks how manifest text becomes roots, a git strategy and requirements, and how bad manifests
 * are refused. Most tests hand a string straight to parse_manifest; the last ones go through
 * load_manifest with a file in a scratch directory. Refusals are checked by a table that pairs a
 * text with part of the message and the line the error must carry. Line numbers count from 1, and
 * 0 stands for an error without a position.
 */
#include "manifest.hpp"

#include <gtest/gtest.h>

#include <string>

#include "scratch_tree.hpp"

namespace ferrule {
namespace {

TEST(Manifest, ReadsTheStandardManifestWithDefaultStrategy) {
    const Manifest manifest = parse_manifest(testing::standard_manifest(std::nullopt));
    ASSERT_EQ(manifest.roots.size(), 1u);
    EXPECT_EQ(manifest.roots[0].text, ".");
    // The root "." has an empty prefix, while its text keeps the spelling of the manifest.
    EXPECT_EQ(manifest.roots[0].prefix, "");
    EXPECT_EQ(manifest.roots[0].line, 2u);
    // The text has no git line, so this is the value used when the key is absent.
    EXPECT_EQ(manifest.git, GitStrategy::auto_);
    ASSERT_EQ(manifest.requirements.size(), 1u);
    EXPECT_EQ(manifest.requirements[0].id, "REQ-BUILD-ROOT");
    EXPECT_EQ(manifest.requirements[0].required_stages, std::vector<std::string>{"impl"});
    EXPECT_EQ(manifest.requirements[0].line, 4u);
}

TEST(Manifest, ReadsRootsStrategiesAndRequirementsInOrder) {
    const Manifest manifest = parse_manifest(
        "[scan]\n"
        "roots = [\"src/\", \"./docs\", \"a/../b\", \".\", \"./\", \"c//d/\"]\n"
        "git = \"off\"\n"
        "\n"
        "[[requirements]]\n"
        "id = \"REQ-Z\"\n"
        "required_stages = [\"test\", \"impl\"]\n"
        "[[requirements]]\n"
        "id = \"REQ-A\"\n"
        "required_stages = []\n");
    // Prefixes are normalised by text alone, as parse_manifest gets no directory to look in.
    // Leading "./", doubled and trailing slashes vanish, "a/../b" folds to "b", and both "." and
    // "./" become empty. Roots with equal prefixes are not merged here.
    std::vector<std::string> prefixes;
    for (const ScanRoot& root : manifest.roots) {
        prefixes.push_back(root.prefix);
    }
    EXPECT_EQ(prefixes, (std::vector<std::string>{"src", "docs", "b", "", "", "c/d"}));
    EXPECT_EQ(manifest.roots[1].text, "./docs");
    EXPECT_EQ(manifest.git, GitStrategy::off);
    ASSERT_EQ(manifest.requirements.size(), 2u);
    // REQ-Z before REQ-A and test before impl show that the manifest's order is kept, not sorted;
    // reports rely on this order.
    EXPECT_EQ(manifest.requirements[0].id, "REQ-Z");
    EXPECT_EQ(manifest.requirements[0].required_stages, (std::vector<std::string>{"test", "impl"}));
    EXPECT_EQ(manifest.requirements[1].id, "REQ-A");
    // An empty stage list is accepted, whereas leaving out required_stages is an error.
    EXPECT_TRUE(manifest.requirements[1].required_stages.empty());

    EXPECT_EQ(parse_manifest("[scan]\nroots = [\".\"]\ngit = \"auto\"\n").git, GitStrategy::auto_);
    // The requirements array may be missing altogether; the [scan] table may not.
    EXPECT_TRUE(parse_manifest("[scan]\nroots = [\".\"]\n").requirements.empty());
}

struct ErrorCase {
    std::string name;
    std::string text;
    std::string message;  // a part of the error message
    std::size_t line;     // 0: no position expected
};

// Prints the name instead of the text, which in one case is over a megabyte long.
void PrintTo(const ErrorCase& error_case, std::ostream* os) {
    *os << error_case.name;
}

class ManifestRejects : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ManifestRejects, WithAClearMessage) {
    try {
        // Another exception type is not caught below and so fails the test too: every refusal has
        // to arrive as a ManifestError.
        parse_manifest(GetParam().text);
        FAIL() << "accepted";
    } catch (const ManifestError& error) {
        // The message is matched as a substring, so a case can leave out the parts it does not
        // care about.
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
        EXPECT_EQ(error.line(), GetParam().line) << error.what();
    }
}

const std::string kRoots = "[scan]\nroots = [\".\"]\n";

// A dotted key of `parts` names: "a.a.a = 1".
std::string dotted_key(std::size_t parts) {
    std::string key = "a";
    // Starts at 1 because the first name is already there, so `parts` names hold parts - 1 dots.
    // With 16384 names that is 16383 dots, and the "." in kRoots brings the whole text to exactly
    // 16384, the highest number accepted.
    for (std::size_t i = 1; i < parts; ++i) {
        key += ".a";
    }
    return key + " = 1\n";
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ManifestRejects,
    ::testing::Values(
        ErrorCase{"Syntax", "[scan\nroots = [\".\"]\n", "TOML syntax error", 1},
        ErrorCase{"MissingScan", "[[requirements]]\nid = \"A\"\nrequired_stages = []\n",
                  "missing table [scan]", 0},
        ErrorCase{"ScanNotTable", "scan = 1\n",
                  "wrong type: scan must be a table, found an integer", 1},
        ErrorCase{"MissingRoots", "[scan]\ngit = \"off\"\n", "missing key 'roots' in [scan]", 1},
        ErrorCase{"RootsNotArray", "[scan]\nroots = \".\"\n",
                  "wrong type: roots must be an array, found a string", 2},
        ErrorCase{"RootsEmpty", "[scan]\nroots = []\n", "scan.roots is empty", 2},
        ErrorCase{"RootNotString", "[scan]\nroots = [\".\", 3]\n",
                  "each entry of scan.roots must be a string, found an integer", 2},
        ErrorCase{"RootEmpty", "[scan]\nroots = [\"\"]\n", "scan root \"\" is empty", 2},
        ErrorCase{"RootAbsolute", "[scan]\nroots = [\"/etc\"]\n", "must be relative", 2},
        ErrorCase{"RootOutside", "[scan]\nroots = [\"src/../..\"]\n", "leads outside", 2},
        ErrorCase{"RootParent", "[scan]\nroots = [\"../x\"]\n", "leads outside", 2},
        ErrorCase{"RootWithNul", "[scan]\nroots = [\"..\\u0000\"]\n",
                  "scan root \"..\\u0000\" holds a control character", 2},
        ErrorCase{"RootWithEscape", "[scan]\nroots = [\"src\\u001b[2J\"]\n",
                  "scan root \"src\\u001b[2J\" holds a control character", 2},
        ErrorCase{"RootWithDelete", "[scan]\nroots = [\"src\\u007f\"]\n",
                  "holds a control character", 2},
        ErrorCase{"DottedKeyTooDeep", dotted_key(50000), "the manifest holds more than 16384 dots",
                  0},
        ErrorCase{"DeepestDottedKey", dotted_key(16384) + kRoots, "unknown key 'a' in the manifest",
                  1},
        ErrorCase{"TooLarge", kRoots + "# " + std::string(std::size_t{1} << 20, 'x') + "\n",
                  "the manifest is larger than 1 MiB", 0},
        ErrorCase{"GitNotString", kRoots + "git = false\n",
                  "wrong type: scan.git must be a string, found a boolean", 3},
        ErrorCase{"GitUnknown", kRoots + "git = \"tracked\"\n",
                  "unknown git strategy: git 'tracked' (expected \"auto\" or \"off\")", 3},
        ErrorCase{"GitEmpty", kRoots + "git = \"\"\n", "unknown git strategy: git ''", 3},
        ErrorCase{"GitWrongCase", kRoots + "git = \"OFF\"\n", "git 'OFF'", 3},
        ErrorCase{"UnknownScanKey", kRoots + "rots = []\n", "unknown key 'rots' in [scan]", 3},
        ErrorCase{"UnknownTopKey", kRoots + "[extra]\n", "unknown key 'extra' in the manifest", 3},
        ErrorCase{"RequirementsTable", kRoots + "[requirements]\nid = \"A\"\n",
                  "requirements must be an array of tables", 3},
        ErrorCase{"RequirementNotTable", "requirements = [1]\n" + kRoots,
                  "requirements[0] must be a table, found an integer", 1},
        ErrorCase{"MissingId", kRoots + "[[requirements]]\nrequired_stages = []\n",
                  "missing key 'id' in requirements[0]", 3},
        ErrorCase{"IdNotString", kRoots + "[[requirements]]\nid = 1\nrequired_stages = []\n",
                  "requirements[0].id must be a string, found an integer", 4},
        ErrorCase{"IdInvalid", kRoots + "[[requirements]]\nid = \"req-a\"\nrequired_stages = []\n",
                  "requirement id \"req-a\" is not valid", 4},
        ErrorCase{"MissingStages", kRoots + "[[requirements]]\nid = \"A\"\n",
                  "missing key 'required_stages' in requirements[0]", 3},
        ErrorCase{"StagesNotArray",
                  kRoots + "[[requirements]]\nid = \"A\"\nrequired_stages = \"impl\"\n",
                  "wrong type: required_stages must be an array, found a string", 5},
        ErrorCase{"StageNotString",
                  kRoots + "[[requirements]]\nid = \"A\"\nrequired_stages = [1]\n",
                  "each entry of requirements[0].required_stages must be a string", 5},
        ErrorCase{"StageInvalid",
                  kRoots + "[[requirements]]\nid = \"A\"\nrequired_stages = [\"Impl\"]\n",
                  "stage \"Impl\" is not a stage name", 5},
        ErrorCase{"StageTwice",
                  kRoots + "[[requirements]]\nid = \"A\"\nrequired_stages = [\"impl\", \"impl\"]\n",
                  "stage \"impl\" is listed twice for A", 5},
        ErrorCase{"UnknownRequirementKey",
                  kRoots + "[[requirements]]\nid = \"A\"\nstages = []\nrequired_stages = []\n",
                  "unknown key 'stages' in requirements[0]", 5},
        ErrorCase{"SecondRequirementBad",
                  kRoots + "[[requirements]]\nid = \"A\"\nrequired_stages = []\n"
                           "[[requirements]]\nid = \"B\"\n",
                  "missing key 'required_stages' in requirements[1]", 6},
        ErrorCase{"DuplicateId",
                  kRoots + "[[requirements]]\nid = \"A\"\nrequired_stages = []\n"
                           "[[requirements]]\nid = \"A\"\nrequired_stages = []\n",
                  "requirement A is declared twice", 7}),
    [](const auto& info) { return info.param.name; });

TEST(LoadManifest, ReportsAMissingFile) {
    const testing::ScratchTree tree;
    try {
        // The scratch directory is empty, so the path is valid but nothing exists there.
        load_manifest(tree.path() / "ferrule.toml");
        FAIL() << "accepted a missing manifest";
    } catch (const ManifestError& error) {
        EXPECT_NE(std::string(error.what()).find("no manifest"), std::string::npos) << error.what();
    }
}

TEST(LoadManifest, RefusesALargeFile) {
    const testing::ScratchTree tree;
    // 3 MiB is well beyond the limit, and the surplus sits in a comment, so the content would
    // otherwise be a valid manifest.
    tree.write("ferrule.toml", kRoots + "# " + std::string(std::size_t{3} << 20, 'x') + "\n");
    try {
        load_manifest(tree.path() / "ferrule.toml");
        FAIL() << "accepted a manifest of 3 MiB";
    } catch (const ManifestError& error) {
        // Compared whole: a large file must give the same message as a large string given to
        // parse_manifest.
        EXPECT_EQ(std::string(error.what()), "the manifest is larger than 1 MiB");
    }
}

TEST(LoadManifest, ReadsTheFile) {
    const testing::ScratchTree tree;
    // "off" differs from the default, so the check below can pass only if the file's content was
    // really parsed.
    tree.write("ferrule.toml", testing::standard_manifest("off"));
    EXPECT_EQ(load_manifest(tree.path() / "ferrule.toml").git, GitStrategy::off);
}

}  // namespace
}  // namespace ferrule
