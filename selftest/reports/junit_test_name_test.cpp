/*
 * Checks how a test's name is split into the class name and the name that a JUnit report shows,
 * with a rule for each kind of test.
 */
#include "report/junit_test_name.hpp"

#include <gtest/gtest.h>

namespace harness {
namespace {

struct NameCase {
    TestKind kind;
    std::string_view name;
    JunitTestName expected;
};

TEST(JunitTestName, SplitsTheNameByKind) {
    // Unit names split at the last "::", so "scan::roots::overlap" gives "scan::roots" and
    // "overlap"; without one the class is "toplevel", but a leading "::" leaves it empty.
    // Documentation names split at " - " and lose outer blanks. The other kinds keep the name
    // whole.
    const std::vector<NameCase> cases = {
        {TestKind::integration, "outer::inner", {"integration", "outer::inner"}},
        {TestKind::unit, "scan::roots::overlap", {"scan::roots", "overlap"}},
        {TestKind::unit, "roots::overlap", {"roots", "overlap"}},
        {TestKind::unit, "overlap", {"toplevel", "overlap"}},
        {TestKind::unit, "::overlap", {"", "overlap"}},
        {TestKind::documentation,
         "src/scan.cpp - scan::walk (line 12)",
         {"src/scan.cpp", "scan::walk (line 12)"}},
        {TestKind::documentation, "  src/a.cpp   -   item  ", {"src/a.cpp", "item"}},
        {TestKind::documentation, "no separator here ", {"toplevel", "no separator here"}},
        {TestKind::unknown, "a::b - c", {"unknown", "a::b - c"}},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(junit_test_name(TestRecord{.name = c.name, .kind = c.kind}), c.expected)
            << c.name;
    }
}

}  // namespace
}  // namespace harness
