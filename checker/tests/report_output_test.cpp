/*
 * Checks the exact bytes of the two renderings of a report, JSON and plain text. Both start from
 * one hand-built sample, so the expected strings can be compared side by side. The renderers take
 * the order of requirements, stages and findings as given, so the sample's order is the output's
 * order.
 */
#include "report_output.hpp"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

// Gathers the awkward inputs: a path with quotes, a path with a byte that is not UTF-8, a stage
// without evidence, a requirement without stages and a finding without a line.
Report sample_report() {
    Report report;
    report.requirements = {
        RequirementReport{"REQ-A",
                          {StageReport{"impl", true, {{"src/a.c", 3}, {"src/b \"q\".c", 10}}},
                           StageReport{"test", true, {}}}},
        RequirementReport{"REQ-B", {}},
    };
    report.findings = {
        Finding{"missing_evidence", "ferrule.toml", 4,
                "requirement REQ-A has no evidence for stage test"},
        Finding{"unreadable", "x\xFF.c", 0, "cannot read file: Permission denied"},
    };
    // Set by hand and unrelated to the paths above, so a renderer that counted files itself would
    // be caught.
    report.files_scanned = 7;
    return report;
}

TEST(JsonReport, WritesTheWholeDocument) {
    EXPECT_EQ(render_json_report(sample_report()),
              "{\n"
              "  \"requirements\": [\n"
              "    {\n"
              "      \"id\": \"REQ-A\",\n"
              "      \"stages\": {\n"
              "        \"impl\": {\n"
              "          \"required\": true,\n"
              "          \"evidence\": [\n"
              "            {\"path\": \"src/a.c\", \"line\": 3},\n"
              "            {\"path\": \"src/b \\\"q\\\".c\", \"line\": 10}\n"
              "          ]\n"
              "        },\n"
              "        \"test\": {\n"
              "          \"required\": true,\n"
              "          \"evidence\": []\n"
              "        }\n"
              "      }\n"
              "    },\n"
              "    {\n"
              "      \"id\": \"REQ-B\",\n"
              "      \"stages\": {}\n"
              "    }\n"
              "  ],\n"
              "  \"findings\": [\n"
              "    {\"kind\": \"missing_evidence\", \"path\": \"ferrule.toml\", \"line\": 4, "
              "\"message\": \"requirement REQ-A has no evidence for stage test\"},\n"
              "    {\"kind\": \"unreadable\", \"path\": \"x\xEF\xBF\xBD.c\", \"line\": 0, "
              "\"message\": \"cannot read file: Permission denied\"}\n"
              "  ],\n"
              "  \"files_scanned\": 7\n"
              "}\n");
}

TEST(JsonReport, WritesEmptyLists) {
    // Empty lists stay on one line, and all three keys are present even in an empty report.
    EXPECT_EQ(render_json_report(Report{}),
              "{\n  \"requirements\": [],\n  \"findings\": [],\n  \"files_scanned\": 0\n}\n");
}

TEST(TextReport, SummarisesRequirementsAndFindings) {
    Report report = sample_report();
    // Gives REQ-B a stage that is not required, the one kind that carries a label in the text.
    report.requirements[1].stages = {StageReport{"doc", false, {{"README.md", 1}}}};
    EXPECT_EQ(render_text_report(report),
              "requirement REQ-A\n"
              "  impl: src/a.c:3 src/b \"q\".c:10\n"
              "  test: no evidence\n"
              "requirement REQ-B\n"
              "  doc (not required): README.md:1\n"
              "finding[missing_evidence] ferrule.toml:4: requirement REQ-A has no evidence for "
              "stage test\n"
              "finding[unreadable] x\xFF.c: cannot read file: Permission denied\n"
              "checked 7 files: 2 requirements, 2 findings\n");
    EXPECT_EQ(render_text_report(Report{}), "checked 0 files: 0 requirements, 0 findings\n");
}

}  // namespace
}  // namespace ferrule
