// The order tests start in beside running ones: the selection's order without groups, a test of
// a busy group passed over for the tests after it, and a serial test alone.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "run/start_order.hpp"

namespace {

using harness::StartOrder;
using harness::TestRecord;

void no_body() {}

// The defaults make a plain test, with no exclusive group and not serial.
TestRecord test(std::string_view name, std::string_view exclusive = {}, bool serial = false) {
    return TestRecord{.name = name, .test_fn = no_body, .exclusive = exclusive, .serial = serial};
}

// One step: the tests running (positions), and the position that may start next, if any.
struct Step {
    // Both members hold positions in the case's list of tests, counted from 0.
    std::vector<std::size_t> running;
    std::optional<std::size_t> starts;
};

// The steps of a case share one StartOrder, so each depends on what the earlier ones took.
struct OrderCase {
    const char* name;
    std::vector<TestRecord> tests;
    std::vector<Step> steps;
};

// An empty optional means either that nothing may start yet or that nothing is left. In the second
// case b shares group g with the running a, so c (2) and then d (3) start first; b (1) starts once
// a has ended, although c and d still run. In the last case the serial test waits for b as well,
// which was passed over while a ran.
const OrderCase order_cases[] = {
    {"without groups the selection's order, whatever runs",
     {test("a"), test("b"), test("c")},
     {{{}, 0}, {{0}, 1}, {{0, 1}, 2}, {{0, 1}, std::nullopt}}},
    {"a test of a busy group waits while the next one starts",
     {test("a", "g"), test("b", "g"), test("c"), test("d")},
     {{{}, 0}, {{0}, 2}, {{0, 2}, 3}, {{0, 2, 3}, std::nullopt}, {{2, 3}, 1}}},
    {"groups are told apart by name",
     {test("a", "g"), test("b", "h"), test("c", "g")},
     {{{}, 0}, {{0}, 1}, {{0, 1}, std::nullopt}, {{1}, 2}}},
    {"a serial test waits for the tests before it, and those after it for it",
     {test("a"), test("s", {}, true), test("b")},
     {{{}, 0}, {{0}, std::nullopt}, {{}, 1}, {{1}, std::nullopt}, {{}, 2}}},
    {"a serial test waits for a test passed over before it",
     {test("a", "g"), test("b", "g"), test("s", {}, true)},
     {{{}, 0}, {{0}, std::nullopt}, {{}, 1}, {{1}, std::nullopt}, {{}, 2}}},
};

TEST(StartOrder, TakesTheNextTestThatMayStartBesideTheRunningOnes) {
    for (const OrderCase& c : order_cases) {
        // The pointers lead to the records inside order_cases, so the order and the running lists
        // below speak of the same objects.
        std::vector<const TestRecord*> records;
        for (const TestRecord& record : c.tests) {
            records.push_back(&record);
        }
        StartOrder order(records);
        std::size_t step_number = 0;
        for (const Step& step : c.steps) {
            std::vector<const TestRecord*> running;
            for (const std::size_t position : step.running) {
                running.push_back(&c.tests[position]);
            }
            EXPECT_EQ(order.take_next(running), step.starts) << c.name << ", step " << step_number;
            ++step_number;
        }
        // The steps of each case take every one of its tests, so nothing may be left over.
        EXPECT_TRUE(order.done()) << c.name;
    }
}

TEST(StartOrder, IsUnconstrainedWithoutGroupsOrSerialTests) {
    const TestRecord plain[] = {test("a"), test("b")};
    EXPECT_FALSE(StartOrder({&plain[0], &plain[1]}).constrained());
    // One test with a group is enough, even when no other test shares that group; below, a serial
    // test is enough even alone.
    const TestRecord grouped = test("c", "g");
    EXPECT_TRUE(StartOrder({&plain[0], &grouped}).constrained());
    const TestRecord serial = test("d", {}, true);
    EXPECT_TRUE(StartOrder({&serial}).constrained());
}

}  // namespace
