// Reading the report document: finding paths, the evidence list and the first evidence path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "failure/failure.hpp"
#include "json/reader.hpp"
#include "report_document.hpp"

namespace {

using scan_enumeration::evidence_list;
using scan_enumeration::finding_paths;
using scan_enumeration::first_evidence_path;
using testing::ElementsAre;
using testing::IsEmpty;

// Throwing on a fixture that does not parse keeps a typo from passing as a document that merely
// lacks a member, which is what several tests below expect to see.
json::Value document(std::string_view text) {
    auto parsed = json::parse(text);
    if (!parsed) {
        throw std::runtime_error("fixture document does not parse");
    }
    return std::move(parsed).value();
}

TEST(FindingPaths, KeepsTextPathsInReportOrderAndPassesOverTheRest) {
    const json::Value report = document(
        R"({"findings": [{"path": "b"}, {"path": 1}, {"kind": "x"}, "a", [], {"path": null},
            {"path": {"x": 1}}, {"path": ["c"]}, {"path": "b"}, {"PATH": "d"},
            {"path": "build/\u0041\n"}]})");
    EXPECT_THAT(finding_paths(report), ElementsAre("b", "b", "build/A\n"));
}

TEST(FindingPaths, EmptyListGivesNoPaths) {
    // An empty list is a valid report, unlike a missing or mistyped one, which ends the test in
    // the cases below.
    EXPECT_THAT(finding_paths(document(R"({"findings": []})")), IsEmpty());
}

class FindingPathsWithoutAList : public testing::TestWithParam<const char*> {};

TEST_P(FindingPathsWithoutAList, EndsTheTestWithFindingsArray) {
    const json::Value report = document(GetParam());
    try {
        finding_paths(report);
        ADD_FAILURE() << "finding_paths returned";
    } catch (const harness::TestFailure& failure) {
        EXPECT_EQ(failure.message, "findings array");
    }
}

// The documents cover a root that is not an object, a "findings" of the wrong type, a name in the
// wrong case, and a proper list nested one level too deep.
INSTANTIATE_TEST_SUITE_P(Documents, FindingPathsWithoutAList,
                         testing::Values("[]", R"("findings")", "1", "null",
                                         R"({"findings": null})", R"({"findings": {}})",
                                         R"({"findings": "x"})", R"({"Findings": []})",
                                         R"([{"findings": []}])"));

// The second requirement and the second evidence entry are there to show that lookups take element
// 0 and not the last one.
constexpr const char* two_entries =
    R"({"requirements": [{"stages": {"impl": {"evidence": [{"path": "CMakeLists.txt"},
        {"path": "x"}]}}}, {"stages": {}}]})";

TEST(EvidenceList, IsTheFirstRequirementsImplEvidence) {
    // The span returned below does not own its elements, so the document stays in a named variable
    // while they are read.
    const json::Value report = document(two_entries);
    auto evidence = evidence_list(report);
    ASSERT_TRUE(evidence.has_value());
    EXPECT_EQ(evidence->size(), 2u);
    EXPECT_EQ((*evidence)[1]["path"], "x");
}

class EvidenceListAbsent : public testing::TestWithParam<const char*> {};

TEST_P(EvidenceListAbsent, WhenAnyStepIsMissingOrNotAList) {
    EXPECT_FALSE(evidence_list(document(GetParam())).has_value());
}

// Each document breaks the path at a different step. The one keyed "0" shows that index 0 does not
// match an object member of that name.
INSTANTIATE_TEST_SUITE_P(
    Documents, EvidenceListAbsent,
    testing::Values("{}", "[]", R"({"requirements": []})",
                    R"({"requirements": {"0": {"stages": {"impl": {"evidence": []}}}}})",
                    R"({"requirements": [{"stages": {"Impl": {"evidence": []}}}]})",
                    R"({"requirements": [{"stages": {"impl": {}}}]})",
                    R"({"requirements": [{"stages": {"impl": {"evidence": null}}}]})",
                    R"({"requirements": [{"stages": {"impl": {"evidence": {"0": 1}}}}]})"));

TEST(FirstEvidencePath, IsThePathOfTheFirstEntry) {
    EXPECT_EQ(first_evidence_path(document(two_entries)), "CMakeLists.txt");
}

struct FirstPathCase {
    const char* document;
    // Tells a lookup that found nothing (true) from one that found a value other than the expected
    // text (false).
    bool null;
};

class FirstEvidencePathOther : public testing::TestWithParam<FirstPathCase> {};

TEST_P(FirstEvidencePathOther, IsNotTheText) {
    const json::Value report = document(GetParam().document);
    const json::Value& path = first_evidence_path(report);
    EXPECT_FALSE(path == "CMakeLists.txt");
    EXPECT_EQ(path.is_null(), GetParam().null);
}

// An empty list and an entry without "path" both give null, while the number 1 and the lower-case
// name are found but compare unequal.
INSTANTIATE_TEST_SUITE_P(
    Documents, FirstEvidencePathOther,
    testing::Values(
        FirstPathCase{R"({"requirements": [{"stages": {"impl": {"evidence": []}}}]})", true},
        FirstPathCase{R"({"requirements": [{"stages": {"impl": {"evidence": [{}]}}}]})", true},
        FirstPathCase{R"({"requirements": [{"stages": {"impl": {"evidence": [{"path": 1}]}}}]})",
                      false},
        FirstPathCase{
            R"({"requirements": [{"stages": {"impl": {"evidence": [{"path": "cmakelists.txt"}]}}}]})",
            false}));

}  // namespace
