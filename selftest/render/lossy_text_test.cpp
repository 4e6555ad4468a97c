/*
 * Checks the replacement of ill-formed UTF-8 against fixed expectations, first from a small table
 * and then from corpus files read at run time. Each input is also given to the validity check,
 * which has to agree with whether the text came out unchanged. The corpus tests share a fixture
 * that skips them when the folder is absent, so the table still runs without the data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/lossy_text.hpp"
#include "support/utf8.hpp"

namespace {

// U+FFFD in UTF-8, three bytes long.
const std::string replacement = "\xEF\xBF\xBD";

struct LossyCase {
    std::string bytes;
    std::string text;
};

void PrintTo(const LossyCase& c, std::ostream* os) {
    *os << "bytes: " << testing::PrintToString(c.bytes);
}

class LossyText : public testing::TestWithParam<LossyCase> {};

// Comparing input with expected text gives the validity: a replacement always alters ill-formed
// bytes, while a U+FFFD already encoded in the input is well-formed and stays.
TEST_P(LossyText, ReplacesEachMaximalSubpartOnce) {
    EXPECT_EQ(harness::lossy_text(GetParam().bytes), GetParam().text);
    EXPECT_EQ(harness::is_valid_utf8(GetParam().bytes), GetParam().bytes == GetParam().text);
}

// E2 82 is the start of a possible sequence, so the pair gives one replacement. F0 must be
// followed by 90 to BF, so in F0 80 80 each byte stands alone and gives three. Literals such as
// "\xFF" "b" are split because the hex escape would otherwise take in the b.
INSTANTIATE_TEST_SUITE_P(
    Examples, LossyText,
    testing::Values(LossyCase{"", ""}, LossyCase{"plain\r\nlines\n", "plain\r\nlines\n"},
                    LossyCase{"\u00e9\u20ac\U0001F600", "\u00e9\u20ac\U0001F600"},
                    LossyCase{"a\xFF"
                              "b",
                              "a" + replacement + "b"},
                    LossyCase{"\xE2\x82", replacement},
                    LossyCase{"\xF0\x80\x80", replacement + replacement + replacement},
                    LossyCase{"\xED\xA0\x80", replacement + replacement + replacement},
                    LossyCase{"\xC0\xAF", replacement + replacement},
                    LossyCase{"\xE2\x82\x41", replacement + "A"},
                    LossyCase{"\xF4\x90\x80\x80",
                              replacement + replacement + replacement + replacement},
                    LossyCase{"\xF0\x9F\x98", replacement},
                    LossyCase{"\xF0\x9F\x98"
                              "x\x80",
                              replacement + "x" + replacement},
                    LossyCase{"\xED\x9F\xBF", "\xED\x9F\xBF"},
                    LossyCase{std::string("\0\x7F", 2), std::string("\0\x7F", 2)}));

// The public UTF-8 corpora, in the test-data folder (the CMake cache variable TESTDATA_DIR).
const std::string corpus_dir = std::string(TESTDATA_DIR) + "/utf8";

class LossyTextCorpus : public testing::Test {
  protected:
    // A skip in SetUp keeps the test body from running, so no file is opened in a missing folder.
    void SetUp() override {
        if (!std::filesystem::is_directory(corpus_dir)) {
            GTEST_SKIP() << "the UTF-8 corpora are not at " << corpus_dir
                         << "; set the CMake cache variable TESTDATA_DIR to the test-data folder";
        }
    }
};

// Binary mode keeps carriage returns and other bytes as stored. A file that cannot be opened is
// recorded as a failure and read as empty; an ASSERT would need a function that returns void.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t count_replacements(const std::string& text) {
    std::size_t count = 0;
    for (auto at = text.find(replacement); at != std::string::npos;
         at = text.find(replacement, at + replacement.size())) {
        ++count;
    }
    return count;
}

// The stress file, line by line, against the table of replacement characters per line (lines
// that the table does not list have none).
TEST_F(LossyTextCorpus, StressFileReplacementsPerLine) {
    // Indexed by line number from 1; index 0 and lines missing from the table hold zero.
    std::vector<std::size_t> expected;
    std::istringstream table(read_file(corpus_dir + "/UTF-8-test.fffd_per_line.tsv"));
    std::string header;
    std::getline(table, header);
    for (std::size_t line, count; table >> line >> count;) {
        // Taking the maximum keeps a smaller line number that comes later from cutting off entries
        // already stored.
        expected.resize(std::max(expected.size(), line + 1));
        expected[line] = count;
    }
    // An empty table would make every line expect zero replacements.
    ASSERT_FALSE(expected.empty());

    const std::string stress = read_file(corpus_dir + "/UTF-8-test.txt");
    std::size_t line = 1;
    std::size_t total = 0;
    // The bound is inclusive so that the piece after the last line feed is checked too, even when
    // it is empty. For that piece end is the size, and start then moves past it, which ends the
    // loop.
    for (std::size_t start = 0; start <= stress.size(); ++line) {
        std::size_t end = stress.find('\n', start);
        if (end == std::string::npos) {
            end = stress.size();
        }
        const std::string bytes = stress.substr(start, end - start);
        const std::string text = harness::lossy_text(bytes);
        const std::size_t want = line < expected.size() ? expected[line] : 0;
        EXPECT_EQ(count_replacements(text), want) << "line " << line;
        EXPECT_EQ(harness::is_valid_utf8(bytes), text == bytes) << "line " << line;
        total += count_replacements(text);
        start = end + 1;
    }
    // Here line is one past the last line checked and the size is one past the highest line
    // listed, so no table entry was left unchecked.
    EXPECT_GE(line, expected.size());
    // Line feeds end every ill-formed place, so the whole file has the lines' replacements.
    EXPECT_EQ(count_replacements(harness::lossy_text(stress)), total);
}

// A field of blanks only becomes empty: the first erase removes everything, and npos + 1 wraps to
// 0 in the second.
std::string trim(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string from_hex(const std::string& hex) {
    std::string bytes;
    std::string digits;
    for (char c : hex) {
        if (c != ' ') {
            digits += c;
        }
    }
    // The table's word for an empty result, caught before the digit pairs are parsed because
    // std::stoi would throw on it.
    if (digits == "nothing") {
        return bytes;
    }
    // Two digits make one byte: "E2 82" is joined to E282 and gives the bytes E2 and 82.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// Every case of the table: valid input comes out unchanged, invalid input as the table's
// replacement form.
TEST_F(LossyTextCorpus, CaseTable) {
    std::istringstream cases(read_file(corpus_dir + "/flenniken-utf8tests/utf8tests.txt"));
    std::size_t valid = 0;
    std::size_t invalid = 0;
    for (std::string line; std::getline(cases, line);) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, ':');) {
            fields.push_back(trim(field));
        }
        ASSERT_GE(fields.size(), 3u) << line;
        const std::string& kind = fields[1];
        if (kind == "valid" || kind == "valid hex") {
            // A "valid" field is the text itself, a "valid hex" field spells its bytes in digits.
            const std::string bytes = kind == "valid" ? fields[2] : from_hex(fields[2]);
            EXPECT_EQ(harness::lossy_text(bytes), bytes) << line;
            EXPECT_TRUE(harness::is_valid_utf8(bytes)) << line;
            ++valid;
        } else {
            ASSERT_EQ(kind, "invalid hex") << line;
            // The expected replacement form is the fifth field, so the count is asserted before it
            // is read.
            ASSERT_EQ(fields.size(), 5u) << line;
            const std::string bytes = from_hex(fields[2]);
            EXPECT_EQ(harness::lossy_text(bytes), from_hex(fields[4])) << line;
            EXPECT_FALSE(harness::is_valid_utf8(bytes)) << line;
            ++invalid;
        }
    }
    // Exact totals make the test fail when the table is missing, cut short or changed, where the
    // loop alone would pass.
    EXPECT_EQ(valid, 77u);
    EXPECT_EQ(invalid, 145u);
}

}  // namespace
