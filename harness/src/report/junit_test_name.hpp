// The class name and test name under which the junit report lists a test.
#pragma once

#include <string_view>

#include "harness/test_record.hpp"

namespace harness {

// The class name of a unit test at the top level (a name without "::"), and of a documentation
// test whose name lacks the " - " that separates its source from its item.
inline constexpr std::string_view junit_top_level_class = "toplevel";

struct JunitTestName {
    std::string_view class_name;
    std::string_view test_name;
    bool operator==(const JunitTestName&) const = default;
};

// By kind: integration tests are class "integration" with the whole name; documentation tests
// split their name at the first " - " (both parts trimmed of blanks); unit tests split at the
// last "::"; any other kind is class "unknown" with the whole name.
JunitTestName junit_test_name(const TestRecord& record);

}  // namespace harness
