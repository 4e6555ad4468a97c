/*
 * Checks how scanned tags and the manifest's requirements are combined into a report. Each test
 * builds a ReportBuilder from a manifest, feeds it the tags of some files, then calls finish on
 * the moved builder, which must not be used afterwards. The report is compared for the order of
 * requirements, stages, evidence and findings, none of which may depend on the order in which
 * files were added.
 */
#include "report_builder.hpp"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

Manifest two_requirements() {
    return parse_manifest(
        "[scan]\nroots = [\".\"]\n"
        "[[requirements]]\nid = \"REQ-B\"\nrequired_stages = [\"test\", \"impl\"]\n"
        "[[requirements]]\nid = \"REQ-A\"\nrequired_stages = [\"impl\"]\n");
}

TEST(ReportBuilder, SortsAndDeduplicatesEvidence) {
    ReportBuilder builder(two_requirements());
    builder.add_file("src/z.c", scan_tags("[impl->REQ-B]\n"));
    builder.add_file("src/a.c", scan_tags("\n\n[impl->REQ-B] [impl->REQ-B]\n"));
    builder.add_file("src/a.c", scan_tags("[impl->REQ-B]\n"));
    builder.add_file("src/a.c", scan_tags("[test->REQ-B]\n[impl->REQ-A]\n"));
    const Report report = std::move(builder).finish();

    ASSERT_EQ(report.requirements.size(), 2u);
    const RequirementReport& b = report.requirements[0];
    EXPECT_EQ(b.id, "REQ-B");
    ASSERT_EQ(b.stages.size(), 2u);
    EXPECT_EQ(b.stages[0].name, "test");
    EXPECT_EQ(b.stages[0].evidence, (std::vector<Evidence>{{"src/a.c", 1}}));
    EXPECT_EQ(b.stages[1].name, "impl");
    EXPECT_EQ(b.stages[1].evidence,
              (std::vector<Evidence>{{"src/a.c", 1}, {"src/a.c", 3}, {"src/z.c", 1}}));
    EXPECT_EQ(report.requirements[1].id, "REQ-A");
    EXPECT_EQ(report.requirements[1].stages[0].evidence, (std::vector<Evidence>{{"src/a.c", 2}}));
    EXPECT_TRUE(report.findings.empty());
    // Counts the calls to add_file, not distinct paths: src/a.c is counted three times.
    EXPECT_EQ(report.files_scanned, 4u);
}

TEST(ReportBuilder, ReportsMissingEvidenceAtTheRequirementsLine) {
    ReportBuilder builder(two_requirements());
    builder.add_file("a.c", scan_tags("[impl->REQ-B]\n"));
    const Report report = std::move(builder).finish();
    const std::vector<Finding> expected{
        {"missing_evidence", "ferrule.toml", 4, "requirement REQ-B has no evidence for stage test"},
        {"missing_evidence", "ferrule.toml", 7, "requirement REQ-A has no evidence for stage impl"},
    };
    EXPECT_EQ(report.findings, expected);
    // A stage without evidence stays in the report with an empty list, besides causing a finding.
    EXPECT_TRUE(report.requirements[0].stages[0].evidence.empty());
    EXPECT_TRUE(report.requirements[0].stages[0].required);
}

TEST(ReportBuilder, KeepsStagesThatAreNotRequiredAfterTheRequiredOnes) {
    ReportBuilder builder(two_requirements());
    // The tags name review before doc, but the stages that are not required come out sorted by
    // name, after impl.
    builder.add_file("a.c", scan_tags("[review->REQ-A] [doc->REQ-A] [impl->REQ-A]\n"));
    const Report report = std::move(builder).finish();
    const std::vector<StageReport>& stages = report.requirements[1].stages;
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0].name, "impl");
    EXPECT_TRUE(stages[0].required);
    EXPECT_EQ(stages[1].name, "doc");
    EXPECT_FALSE(stages[1].required);
    EXPECT_EQ(stages[2].name, "review");
    EXPECT_EQ(stages[2].evidence, (std::vector<Evidence>{{"a.c", 1}}));
}

TEST(ReportBuilder, ReportsUndeclaredAndMalformedTagsSortedByPathAndLine) {
    const Manifest manifest = parse_manifest(
        "[scan]\nroots = [\".\"]\n[[requirements]]\nid = \"REQ-A\"\nrequired_stages = []\n");
    ReportBuilder builder(manifest);
    // b.md is added before a.md, yet its findings must come second.
    builder.add_file("b.md", scan_tags("\n[impl->REQ-NOPE]\n[bad -> tag]\n"));
    // The same malformed tag twice on one line gives a single finding.
    builder.add_file("a.md", scan_tags("[x->y] [x->y]\n"));
    builder.add_finding(Finding{"unreadable", "b.md", 0, "cannot read file: denied"});
    const Report report = std::move(builder).finish();
    const std::vector<Finding> expected{
        {"malformed_tag", "a.md", 1,
         "malformed tag [x->y]: requirement \"y\" is not a requirement id (A-Z first, then A-Z, "
         "0-9, '-', '.' or '_')"},
        {"unreadable", "b.md", 0, "cannot read file: denied"},
        {"undeclared_requirement", "b.md", 2,
         "tag [impl->REQ-NOPE] names requirement REQ-NOPE, which the manifest does not declare"},
        {"malformed_tag", "b.md", 3,
         "malformed tag [bad -> tag]: stage \"bad \" is not a stage name (a-z first, then a-z, "
         "0-9, '_' or '-')"},
    };
    EXPECT_EQ(report.findings, expected);
}

}  // namespace
}  // namespace ferrule
