/*
 * Holds the suite's tests as a table built at compile time and hands out a view of it. The table
 * has static storage, so the span stays valid for the whole run and callers need not copy it. A
 * new scenario needs a record here, in name order.
 */
#include "registry.hpp"

#include <array>
#include <string_view>

#include "scenarios.hpp"

namespace scan_enumeration {

namespace {

using harness::TestKind;
using harness::TestRecord;

// The doubled backslash is an escape; the value holds a single one.
constexpr std::string_view source = "tests\\scan_enumeration";

constexpr std::array records = {
    TestRecord{.name = "git_enumeration_keeps_root_tags_and_drops_ignored_trees",
               .source_path = source,
               .start_line = 115,
               .start_col = 4,
               .end_line = 115,
               .end_col = 59,
               .kind = TestKind::integration,
               .test_fn = git_enumeration_keeps_root_tags_and_drops_ignored_trees},
    TestRecord{.name = "git_off_walks_the_filesystem_inside_a_work_tree",
               .source_path = source,
               .start_line = 134,
               .start_col = 4,
               .end_line = 134,
               .end_col = 51,
               .kind = TestKind::integration,
               .test_fn = git_off_walks_the_filesystem_inside_a_work_tree},
    TestRecord{.name = "overlapping_roots_record_each_tag_once",
               .source_path = source,
               .start_line = 167,
               .start_col = 4,
               .end_line = 167,
               .end_col = 42,
               .kind = TestKind::integration,
               .test_fn = overlapping_roots_record_each_tag_once},
    TestRecord{.name = "unknown_git_strategy_is_a_manifest_error",
               .source_path = source,
               .start_line = 146,
               .start_col = 4,
               .end_line = 146,
               .end_col = 44,
               .kind = TestKind::integration,
               .test_fn = unknown_git_strategy_is_a_manifest_error},
};

}  // namespace

std::span<const TestRecord> registry() {
    return records;
}

}  // namespace scan_enumeration
