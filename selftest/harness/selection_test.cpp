/*
 * Checks which records select_tests keeps for a given RunConfig. The first test turns the registry
 * names into bare records, runs a table of configurations over them and compares the registry
 * positions of what comes back. The second builds its own records, because ignore flags and
 * expected failures do not come with the names.
 */
#include "run/selection.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "registry_names.hpp"

namespace harness {
namespace {

std::vector<TestRecord> registry_records() {
    std::vector<TestRecord> records;
    for (std::string_view name : testing_names::registry) {
        records.push_back(TestRecord{.name = name});
    }
    return records;
}

struct SelectionCase {
    const char* what;
    RunConfig config;
    std::vector<int> selected;  // registry positions
};

// Matches by name and keeps the order of the selection, so a wrong order fails as well as a wrong
// set. The loop bound has to follow the registry's size: a name past the fourth entry would add
// nothing to the result.
std::vector<int> positions(const std::vector<TestRecord>& selection) {
    std::vector<int> result;
    for (const TestRecord& record : selection) {
        for (int i = 0; i < 4; ++i) {
            if (record.name == testing_names::registry[i]) {
                result.push_back(i);
            }
        }
    }
    return result;
}

RunConfig filters(std::vector<std::string> filter, std::vector<std::string> skip = {},
                  bool exact = false) {
    RunConfig config;
    config.filters = std::move(filter);
    config.skip = std::move(skip);
    config.filter_exact = exact;
    return config;
}

TEST(Selection, FiltersSkipsAndExactMatching) {
    RunConfig only_ignored;
    only_ignored.run_ignored = RunIgnored::only;
    RunConfig include_ignored;
    include_ignored.run_ignored = RunIgnored::yes;
    // The exact flag governs filters and skips alike, and a skip beats a filter. For filter "git"
    // with skip "off", positions 0, 1 and 3 match and 1 is taken out, leaving {0, 3}. An exact
    // skip of "git" equals no whole name, so all four stay.
    const std::vector<SelectionCase> cases = {
        {"no filters", {}, {0, 1, 2, 3}},
        {"git", filters({"git"}), {0, 1, 3}},
        {"roots", filters({"roots"}), {2}},
        {"root", filters({"root"}), {0, 2}},
        {"case-sensitive", filters({"Git"}), {}},
        {"empty filter", filters({""}), {0, 1, 2, 3}},
        {"any of several filters", filters({"roots", "manifest"}), {2, 3}},
        {"exact substring", filters({"git"}, {}, true), {}},
        {"exact name", filters({"overlapping_roots_record_each_tag_once"}, {}, true), {2}},
        {"skip", filters({}, {"git"}), {2}},
        {"filter and skip", filters({"git"}, {"off"}), {0, 3}},
        {"both match", filters({"roots"}, {"roots"}), {}},
        {"exact skip", filters({}, {"git"}, true), {0, 1, 2, 3}},
        {"only ignored", only_ignored, {}},
        {"include ignored", include_ignored, {0, 1, 2, 3}},
    };
    std::vector<TestRecord> registry = registry_records();
    for (const SelectionCase& c : cases) {
        EXPECT_EQ(positions(select_tests(c.config, registry)), c.selected) << c.what;
    }
}

TEST(Selection, IgnoredAndExpectedFailureRecords) {
    std::vector<TestRecord> registry = {
        TestRecord{.name = "plain"},
        TestRecord{.name = "ignored", .ignore = true},
        TestRecord{.name = "should_fail", .expected_failure = ExpectedFailure::yes()},
        TestRecord{.name = "should_fail_with_text",
                   .expected_failure = ExpectedFailure::containing("x")},
    };
    RunConfig config;
    std::vector<TestRecord> all = select_tests(config, registry);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_TRUE(all[1].ignore);

    // Asking for ignored tests clears the flag in the returned records, which are copies.
    config.run_ignored = RunIgnored::yes;
    all = select_tests(config, registry);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_FALSE(all[1].ignore);
    EXPECT_TRUE(registry[1].ignore) << "the registry itself never changes";

    config.run_ignored = RunIgnored::only;
    std::vector<TestRecord> only = select_tests(config, registry);
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only[0].name, "ignored");
    EXPECT_FALSE(only[0].ignore);

    // A fresh config, since the old one still selects ignored tests alone. Both kinds of expected
    // failure go, with or without a text.
    RunConfig exclusion;
    exclusion.exclude_should_fail = true;
    std::vector<TestRecord> kept = select_tests(exclusion, registry);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].name, "plain");
    EXPECT_EQ(kept[1].name, "ignored");
}

}  // namespace
}  // namespace harness
