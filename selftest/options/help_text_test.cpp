#include "options/help_text.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/report_formats.hpp"

namespace {

using harness::HelpRow;
using harness::layout_help_row;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The golden file sits beside this source.
std::filesystem::path golden_file() {
    return std::filesystem::path(SELFTEST_SOURCE_DIR) / "help_golden.txt";
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

TEST(HelpText, MatchesTheGoldenFileLineByLine) {
    const std::string golden = read_file(golden_file());
    const std::string help = harness::help_text("./scan_enumeration", harness::output_formats());
    const std::vector<std::string> expected = lines_of(golden);
    const std::vector<std::string> actual = lines_of(help);
    ASSERT_FALSE(expected.empty());
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
    }
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(help.ends_with('\n'));
    EXPECT_EQ(help, golden);
}

TEST(HelpText, UsesTheProgramNameUnchanged) {
    const std::string help = harness::help_text("/tmp/a b/suite", harness::output_formats());
    EXPECT_TRUE(help.starts_with("Usage: /tmp/a b/suite [OPTIONS] [FILTERS...]\n\nOptions:\n"));
}

TEST(HelpText, ShowsTheThreeExampleRowsAsPrinted) {
    const std::string help = harness::help_text("suite", harness::output_formats());
    for (const std::string rows :
         {"\n    -h, --help          Display this message\n",
          "\n        --skip FILTER   Skip tests whose names contain FILTER (this flag can\n"
          "                        be used multiple times)\n",
          "\n        --include-ignored \n"
          "                        Run ignored and not ignored tests\n"}) {
        EXPECT_NE(help.find(rows), std::string::npos) << rows;
    }
    EXPECT_EQ(help.find("--nocapture"), std::string::npos);
}

// Every line of the option rows is either the start of a row or a continuation indented by 24
// spaces. A row starts with the option column: padded so that the description begins at column
// 24 when the column is shorter than that, else alone on its line. No description piece is wider
// than 54 characters or holds a run of spaces.
TEST(HelpText, EveryRowObeysTheLayout) {
    const std::vector<std::string> lines =
        lines_of(harness::help_text("suite", harness::output_formats()));
    const auto first = std::find(lines.begin(), lines.end(), "Options:") + 1;
    const auto end = std::find(first, lines.end(), "");
    ASSERT_LT(first, end);
    const std::string indent(24, ' ');
    int rows = 0;
    for (auto line = first; line != end; ++line) {
        std::string piece;
        if (line->starts_with(indent)) {
            EXPECT_NE(line, first) << *line;
            piece = line->substr(24);
        } else {
            ++rows;
            ASSERT_TRUE(line->starts_with("    -") || line->starts_with("        --")) << *line;
            const std::size_t column_start = line->find('-');
            if (line->size() > 24 && (*line)[23] == ' ') {
                const std::size_t padding = line->find("  ", column_start);
                EXPECT_EQ(line->find_first_not_of(' ', std::min(padding, std::size_t{23})), 24u)
                    << *line;
                piece = line->substr(24);
            } else {
                // The option column reached column 24 and stands alone: a name and at most a
                // letter and a placeholder, the description on the lines below.
                EXPECT_GE(line->size(), 24u) << *line;
                const std::string column = line->substr(column_start);
                EXPECT_LE(std::count(column.begin(), column.end() - 1, ' '), 2) << *line;
                EXPECT_EQ(column.find("  "), std::string::npos) << *line;
                ASSERT_NE(line + 1, end) << *line;
                EXPECT_TRUE((line + 1)->starts_with(indent)) << *(line + 1);
                continue;
            }
        }
        EXPECT_FALSE(piece.empty()) << *line;
        EXPECT_LE(piece.size(), 54u) << *line;
        EXPECT_EQ(piece.find("  "), std::string::npos) << *line;
        EXPECT_FALSE(piece.starts_with(' ') || piece.ends_with(' ')) << *line;
    }
    EXPECT_EQ(rows, 23);
}

// Owns the texts that the HelpRow it describes points into.
struct RowCase {
    char letter;
    std::string long_name;
    std::string placeholder;
    std::string description;
    std::string expected;
};

class HelpRowLayout : public testing::TestWithParam<RowCase> {};

TEST_P(HelpRowLayout, LaysOutTheRow) {
    const RowCase& c = GetParam();
    EXPECT_EQ(layout_help_row(HelpRow{c.letter, c.long_name, c.placeholder, c.description}),
              c.expected);
}

const std::string x54(54, 'x');
const std::string x55(55, 'x');
// 50 two-byte characters: 100 bytes, but 50 characters wide.
std::string wide_word() {
    std::string word;
    for (int i = 0; i < 50; ++i) {
        word += "\xc3\xa9";
    }
    return word;
}
const std::string wide = wide_word();
const std::string indent(24, ' ');

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpRowLayout,
    testing::Values(
        // A letter with a long name, a letter alone (with and without a value), a long name alone.
        RowCase{'h', "help", "", "Display this message",
                "    -h, --help          Display this message"},
        RowCase{'Z', "", "unstable-options", "a", "    -Z unstable-options a"},
        RowCase{'x', "", "", "a", "    -x                  a"},
        RowCase{'\0', "logfile", "PATH", "a", "        --logfile PATH  a"},
        // An option column of 23 characters is padded; one of 24 goes on a line of its own.
        RowCase{'\0', "abcdefghijkl", "", "a", "        --abcdefghijkl  a"},
        RowCase{'\0', "abcdefghijklm", "", "a", "        --abcdefghijklm \n" + indent + "a"},
        RowCase{'\0', "abcdefghijk", "VAL", "a", "        --abcdefghijk VAL\n" + indent + "a"},
        // A piece takes words while they fit in 54 characters.
        RowCase{'\0', "a", "", "b " + std::string(52, 'y'),
                "        --a             b " + std::string(52, 'y')},
        RowCase{'\0', "a", "", "b " + std::string(52, 'y') + " c",
                "        --a             b " + std::string(52, 'y') + "\n" + indent + "c"},
        RowCase{'\0', "a", "", "bb " + std::string(52, 'y'),
                "        --a             bb\n" + indent + std::string(52, 'y')},
        // A word wider than a piece stands alone.
        RowCase{'\0', "a", "", "b " + x55 + " c",
                "        --a             b\n" + indent + x55 + "\n" + indent + "c"},
        RowCase{'\0', "a", "", x54 + " " + x55,
                "        --a             " + x54 + "\n" + indent + x55},
        // Width counts characters, not bytes.
        RowCase{'\0', "a", "", wide + " abc", "        --a             " + wide + " abc"},
        // Outer white space is removed, runs of it collapse, and blank lines give no piece; each
        // description line starts a new piece.
        RowCase{'\0', "a", "", "\n  one \t two  \n\n   \nthree\n",
                "        --a             one two\n" + indent + "three"},
        RowCase{'\0', "a", "", "", "        --a             "}));

}  // namespace
