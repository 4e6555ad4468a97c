/*
 * Checks the tag grammar on strings in memory: which bracketed texts are tags, which are reported
 * as malformed and which are passed over in silence. Three parameterised suites cover those three
 * results, and separate tests cover line counting and the test for binary content.
 */
#include "tag_scanner.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ferrule {
namespace {

TEST(TagScanner, FindsEveryTagWithItsLine) {
    const TagScan scan = scan_tags(
        "// [impl->REQ-A]\n"
        "no tag here\n"
        "/* [test->REQ-B.2] and [impl->REQ_C] */\n"
        "[impl->REQ-A]");
    const std::vector<Tag> expected{
        {"impl", "REQ-A", 1}, {"test", "REQ-B.2", 3}, {"impl", "REQ_C", 3}, {"impl", "REQ-A", 4}};
    EXPECT_EQ(scan.tags, expected);
    EXPECT_TRUE(scan.malformed.empty());
}

TEST(TagScanner, CountsLinesWithCarriageReturns) {
    const TagScan scan = scan_tags("[impl->A]\r\n\r\n[impl->B]\r\n");
    const std::vector<Tag> expected{{"impl", "A", 1}, {"impl", "B", 3}};
    EXPECT_EQ(scan.tags, expected);
}

struct AcceptedCase {
    std::string text;
    std::string stage;
    std::string requirement;
};

void PrintTo(const AcceptedCase& accepted, std::ostream* os) {
    *os << accepted.text;
}

class AcceptedTag : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedTag, IsOneTag) {
    const TagScan scan = scan_tags(GetParam().text);
    const std::vector<Tag> expected{{GetParam().stage, GetParam().requirement, 1}};
    EXPECT_EQ(scan.tags, expected);
    EXPECT_TRUE(scan.malformed.empty());
}

// Text may touch the brackets on either side. In "[see [impl->REQ-A]" the tag begins at the inner
// bracket, so an unclosed one before it does no harm.
INSTANTIATE_TEST_SUITE_P(
    Grammar, AcceptedTag,
    ::testing::Values(AcceptedCase{"# [impl->REQ-BUILD-ROOT]", "impl", "REQ-BUILD-ROOT"},
                      AcceptedCase{"[unit_test->R1]", "unit_test", "R1"},
                      AcceptedCase{"[code-review2->A.B_C-9]", "code-review2", "A.B_C-9"},
                      AcceptedCase{"[[impl->REQ-A]]", "impl", "REQ-A"},
                      AcceptedCase{"x[impl->REQ-A]y", "impl", "REQ-A"},
                      AcceptedCase{"[see [impl->REQ-A]", "impl", "REQ-A"}));

struct MalformedCase {
    std::string text;
    std::string bracketed;
    std::string reason_part;
};

void PrintTo(const MalformedCase& malformed, std::ostream* os) {
    *os << malformed.text;
}

class MalformedTagText : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedTagText, IsReportedAsMalformed) {
    const TagScan scan = scan_tags("first line\n  " + GetParam().text + " trailing\n");
    EXPECT_TRUE(scan.tags.empty());
    ASSERT_EQ(scan.malformed.size(), 1u);
    EXPECT_EQ(scan.malformed[0].text, GetParam().bracketed);
    EXPECT_EQ(scan.malformed[0].line, 2u);
    EXPECT_NE(scan.malformed[0].reason.find(GetParam().reason_part), std::string::npos)
        << scan.malformed[0].reason;
}

// The text is split at its first arrow, so "[impl->A->B]" has the stage impl and the requirement
// "A->B". Blanks are not trimmed, which is why the stage of "[bad -> tag]" is quoted with its
// trailing space; its requirement is bad too, but the reason names the stage. Ordinary code such
// as a[node->id] also has the shape of a tag and is reported.
INSTANTIATE_TEST_SUITE_P(
    Grammar, MalformedTagText,
    ::testing::Values(MalformedCase{"[bad -> tag]", "[bad -> tag]", "stage \"bad \""},
                      MalformedCase{"[ impl->REQ-A]", "[ impl->REQ-A]", "stage \" impl\""},
                      MalformedCase{"[Impl->REQ-A]", "[Impl->REQ-A]", "stage \"Impl\""},
                      MalformedCase{"[1impl->REQ-A]", "[1impl->REQ-A]", "stage \"1impl\""},
                      MalformedCase{"[->REQ-A]", "[->REQ-A]", "stage \"\""},
                      MalformedCase{"[impl->req-a]", "[impl->req-a]", "requirement \"req-a\""},
                      MalformedCase{"[impl->]", "[impl->]", "requirement \"\""},
                      MalformedCase{"[impl->REQ A]", "[impl->REQ A]", "requirement \"REQ A\""},
                      MalformedCase{"[impl->-REQ]", "[impl->-REQ]", "requirement \"-REQ\""},
                      MalformedCase{"[impl->A->B]", "[impl->A->B]", "requirement \"A->B\""},
                      MalformedCase{"[[impl -> REQ-A]]", "[impl -> REQ-A]", "stage \"impl \""},
                      MalformedCase{"a[node->id]", "[node->id]", "requirement \"id\""}));

class IgnoredText : public ::testing::TestWithParam<std::string> {};

TEST_P(IgnoredText, YieldsNothing) {
    const TagScan scan = scan_tags(GetParam());
    EXPECT_TRUE(scan.tags.empty());
    EXPECT_TRUE(scan.malformed.empty());
}

// To be reported at all, a text needs an opening bracket, an arrow and a closing bracket, in that
// order and on one line. In "a[i] = b->c;" and "[impl]->[REQ-A]" the arrow lies outside the
// brackets, so neither counts as an attempted tag.
INSTANTIATE_TEST_SUITE_P(Grammar, IgnoredText,
                         ::testing::Values("", "[x]", "a[i] = b->c;", "[]", "impl->REQ-A]",
                                           "[impl->REQ-A", "[impl->\nREQ-A]", "[impl-REQ-A]",
                                           "[impl>REQ-A]", "[impl]->[REQ-A]"));

TEST(LooksBinary, DetectsNulOnlyWithinTheProbe) {
    std::string text(kBinaryProbeBytes + 10, 'a');
    EXPECT_FALSE(looks_binary(text));
    // This is the first offset past the probe, so the NUL goes unnoticed; one byte earlier, below,
    // it is the last offset inside.
    text[kBinaryProbeBytes] = '\0';
    EXPECT_FALSE(looks_binary(text));
    text[kBinaryProbeBytes - 1] = '\0';
    EXPECT_TRUE(looks_binary(text));
    EXPECT_TRUE(looks_binary(std::string("\0[impl->REQ-A]", 14)));
    // Empty content holds no NUL and counts as text.
    EXPECT_FALSE(looks_binary(""));
}

}  // namespace
}  // namespace ferrule
