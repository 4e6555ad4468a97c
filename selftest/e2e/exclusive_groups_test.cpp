// Exclusive groups and serial tests on many threads: the tests of a group never run at the same
// time, a serial test runs with no other test beside it, and each of those fixture tests fails
// when it sees otherwise.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixture_run.hpp"

namespace selftest {
namespace {

using testing::HasSubstr;

TEST(ExclusiveGroups, NoTwoTestsOfAGroupAndNothingBesideASerialTestRunAtOnce) {
    for (const char* threads : {"2", "4", "16"}) {
        const ChildResult run = run_fixture_suite({"--test-threads", threads, "exclusive::"});
        EXPECT_EQ(run.status, 0) << threads << " threads:\n" << run.out;
        EXPECT_THAT(normalized(run.out),
                    HasSubstr("test result: ok. 6 passed; 0 failed; 0 ignored; 0 measured; " +
                              filtered_out(6) + " filtered out; finished in T\n"))
            << threads;
    }
}

}  // namespace
}  // namespace selftest
