// The registry: four integration tests in name order, each running its own scenario, with source
// positions that span exactly the test's name.
#include <gtest/gtest.h>

#include <algorithm>

#include "registry.hpp"
#include "scenarios.hpp"

namespace {

// The pairs are compared position by position, so this test fixes which function each name runs as
// well as the order of the names.
TEST(Registry, HoldsTheFourScenariosInNameOrder) {
    const auto records = scan_enumeration::registry();
    // The count is asserted, which stops the test on a mismatch, because the loop below uses the
    // record count to index the four-entry array.
    ASSERT_EQ(records.size(), 4u);
    const std::pair<std::string_view, harness::TestFn> expected[] = {
        {"git_enumeration_keeps_root_tags_and_drops_ignored_trees",
         scan_enumeration::git_enumeration_keeps_root_tags_and_drops_ignored_trees},
        {"git_off_walks_the_filesystem_inside_a_work_tree",
         scan_enumeration::git_off_walks_the_filesystem_inside_a_work_tree},
        {"overlapping_roots_record_each_tag_once",
         scan_enumeration::overlapping_roots_record_each_tag_once},
        {"unknown_git_strategy_is_a_manifest_error",
         scan_enumeration::unknown_git_strategy_is_a_manifest_error},
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].name, expected[i].first);
        // Comparing the function pointers catches a record with the right name that runs a
        // different scenario.
        EXPECT_EQ(records[i].test_fn, expected[i].second) << records[i].name;
    }
    EXPECT_TRUE(std::is_sorted(records.begin(), records.end(),
                               [](const auto& a, const auto& b) { return a.name < b.name; }));
}

TEST(Registry, EveryRecordIsAPlainIntegrationTestWhosePositionSpansItsName) {
    for (const harness::TestRecord& record : scan_enumeration::registry()) {
        // The same expectations run for each record, so the trace adds the record's name to a
        // failure message.
        SCOPED_TRACE(record.name);
        EXPECT_EQ(record.source_path, "tests\\scan_enumeration");
        EXPECT_EQ(record.start_line, record.end_line);
        EXPECT_EQ(record.start_col, 4u);
        // The end column is exclusive: the first name has 55 characters and starts at column 4, so
        // it ends at 59.
        EXPECT_EQ(record.end_col - record.start_col, record.name.size());
        EXPECT_EQ(record.kind, harness::TestKind::integration);
        EXPECT_FALSE(record.ignore);
        EXPECT_FALSE(record.ignore_message.has_value());
        EXPECT_EQ(record.expected_failure.mode, harness::ExpectedFailure::Mode::no);
        EXPECT_FALSE(record.expects_compile_error);
        EXPECT_FALSE(record.compile_only);
    }
}

}  // namespace
