/*
 * Pins the order that shuffle_by_seed gives for a seed and the value of selection_hash, both over
 * the registry names. Expected orders are written as registry positions and turned into names
 * before comparing, so the tables depend on the order of the registry.
 */
#include "run/shuffle.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "registry_names.hpp"

namespace harness {
namespace {

std::vector<std::string_view> shuffled(std::uint64_t seed) {
    std::vector<TestRecord> records;
    for (std::string_view name : testing_names::registry) {
        records.push_back(TestRecord{.name = name});
    }
    // Pointers are taken only once `records` is complete, because a later push_back could move the
    // elements and leave them dangling.
    std::vector<const TestRecord*> order;
    for (const TestRecord& record : records) {
        order.push_back(&record);
    }
    shuffle_by_seed(order, seed, [](const TestRecord* record) { return record; });
    std::vector<std::string_view> names;
    for (const TestRecord* record : order) {
        names.push_back(record->name);
    }
    return names;
}

struct SeedOrder {
    std::uint64_t seed;
    std::vector<int> order;  // registry positions
};

TEST(Shuffle, SeedGivesTheSameOrderAsAnIndependentImplementation) {
    // For seed 0 the fourth registry name comes first, then the third, first and second. The last
    // seed is the largest 64-bit value.
    const std::vector<SeedOrder> cases = {
        {0, {3, 2, 0, 1}},
        {1, {3, 0, 2, 1}},
        {12345, {3, 0, 2, 1}},
        {18446744073709551615ULL, {2, 0, 3, 1}},
    };
    for (const SeedOrder& c : cases) {
        std::vector<std::string_view> expected;
        for (int position : c.order) {
            expected.push_back(testing_names::registry[position]);
        }
        EXPECT_EQ(shuffled(c.seed), expected) << "seed " << c.seed;
    }
}

TEST(Shuffle, SelectionHashCoversCountAndNames) {
    std::vector<TestRecord> records;
    for (std::string_view name : testing_names::registry) {
        records.push_back(TestRecord{.name = name});
    }
    std::vector<const TestRecord*> all = {&records[0], &records[1], &records[2], &records[3]};
    EXPECT_EQ(selection_hash(all), 6282844567890863650ULL);
    std::vector<const TestRecord*> three = {&records[0], &records[1], &records[2]};
    EXPECT_NE(selection_hash(three), selection_hash(all));
}

// With fewer than two elements there is nothing to swap. The single element is compared by
// address, so it must be the same pointer.
TEST(Shuffle, EmptyAndSingleSelectionsStayAsTheyAre) {
    std::vector<const TestRecord*> none;
    shuffle_by_seed(none, 7, [](const TestRecord* record) { return record; });
    EXPECT_TRUE(none.empty());
    TestRecord only{.name = "only"};
    std::vector<const TestRecord*> one = {&only};
    shuffle_by_seed(one, 7, [](const TestRecord* record) { return record; });
    EXPECT_EQ(one.front(), &only);
}

}  // namespace
}  // namespace harness
