// Registration by name and function: the record is positioned where it is registered and carries
// the attributes it was given.
#include "harness/test_registration.hpp"

#include <gtest/gtest.h>

#include <array>
#include <source_location>
#include <string_view>

#include "source_marker.hpp"

namespace {

using harness::ExpectedFailure;
using harness::Ignore;
using harness::TestKind;
using harness::TestRecord;

// This file, relative to the project root; and as the build recorded it for this very file.
constexpr std::string_view this_source = "selftest/harness/test_registration_test.cpp";
// Compared with the records' paths instead of `this_source`, because the compiler records the path
// as it was given on the command line, which may be absolute or relative to another directory.
constexpr std::string_view recorded_path = std::source_location::current().file_name();

// The body is empty because the tests below need just the function's address.
void passes() {}
void measures(harness::Bencher&) {}

// Registered while compiling, as a suite's table is.
constexpr std::array registered = {
    // position: a test
    harness::test("größe_of_a_name", passes),
    // position: a benchmark
    harness::benchmark("sums", measures, {.kind = TestKind::integration}),
};

// The expected line and column are looked up through the marker comment above the registration, so
// code may move without breaking the test. The text passed here has to match that comment.
TEST(TestRegistration, ATestIsPositionedWhereItIsRegistered) {
    const selftest::MarkedCall call = selftest::marked_call(this_source, "a test", "harness::test");
    const TestRecord& record = registered[0];
    // The record must name the file that registers the test, not the header that defines
    // harness::test.
    EXPECT_EQ(record.source_path, recorded_path);
    EXPECT_EQ(record.start_line, call.line);
    EXPECT_EQ(record.start_col, call.column);
    EXPECT_EQ(record.end_line, call.line);
    // The name is 15 characters long in 17 bytes.
    EXPECT_EQ(record.end_col, call.column + 15);
}

TEST(TestRegistration, ABenchmarkIsPositionedWhereItIsRegistered) {
    const selftest::MarkedCall call =
        selftest::marked_call(this_source, "a benchmark", "harness::benchmark");
    const TestRecord& record = registered[1];
    EXPECT_EQ(record.source_path, recorded_path);
    EXPECT_EQ(record.start_line, call.line);
    EXPECT_EQ(record.start_col, call.column);
    EXPECT_EQ(record.end_line, call.line);
    // The end column is the start column plus the length of the name, and "sums" has four
    // characters.
    EXPECT_EQ(record.end_col, call.column + 4);
}

// Functions are compared by address and are not called here. A benchmark leaves test_fn null, so
// code that runs records has to look at is_benchmark() before it picks a pointer.
TEST(TestRegistration, RecordsRunTheFunctionTheyWereGiven) {
    EXPECT_EQ(registered[0].test_fn, &passes);
    EXPECT_FALSE(registered[0].is_benchmark());
    EXPECT_EQ(registered[1].bench_fn, &measures);
    EXPECT_EQ(registered[1].test_fn, nullptr);
    EXPECT_TRUE(registered[1].is_benchmark());
}

// One registration together with the values its record should hold. The fields are filled by
// position in the table, so their order here must match the rows.
struct AttributeCase {
    const char* description;
    TestRecord record;
    bool ignore;
    // Empty both for a test that is not ignored and for one ignored without a reason; `ignore`
    // tells the two apart.
    std::optional<std::string_view> ignore_message;
    ExpectedFailure::Mode expected_failure;
    std::string_view required_substring;
    TestKind kind;
};

TEST(TestRegistration, AttributesAreCarriedIntoTheRecord) {
    using Mode = ExpectedFailure::Mode;
    // Ignore::because("slow") must set both the flag and the message, while Ignore::yes() sets the
    // flag alone. In the same way containing("full") gives the mode yes_with_message and the text
    // "full". The last row sets all three attributes on a benchmark, which shows that they do not
    // disturb one another and that harness::benchmark takes them as harness::test does.
    const AttributeCase cases[] = {
        {"none", harness::test("t", passes), false, std::nullopt, Mode::no, "", TestKind::unit},
        {"ignored", harness::test("t", passes, {.ignore = Ignore::yes()}), true, std::nullopt,
         Mode::no, "", TestKind::unit},
        {"ignored with a reason", harness::test("t", passes, {.ignore = Ignore::because("slow")}),
         true, "slow", Mode::no, "", TestKind::unit},
        {"expected to fail",
         harness::test("t", passes, {.expected_failure = ExpectedFailure::yes()}), false,
         std::nullopt, Mode::yes, "", TestKind::unit},
        {"expected to fail with a text",
         harness::test("t", passes, {.expected_failure = ExpectedFailure::containing("full")}),
         false, std::nullopt, Mode::yes_with_message, "full", TestKind::unit},
        {"of a kind", harness::test("t", passes, {.kind = TestKind::documentation}), false,
         std::nullopt, Mode::no, "", TestKind::documentation},
        {"every attribute at once",
         harness::benchmark("b", measures,
                            {.ignore = Ignore::because("later"),
                             .expected_failure = ExpectedFailure::containing("x"),
                             .kind = TestKind::integration}),
         true, "later", Mode::yes_with_message, "x", TestKind::integration},
    };
    for (const AttributeCase& c : cases) {
        EXPECT_EQ(c.record.ignore, c.ignore) << c.description;
        EXPECT_EQ(c.record.ignore_message, c.ignore_message) << c.description;
        EXPECT_EQ(c.record.expected_failure.mode, c.expected_failure) << c.description;
        EXPECT_EQ(c.record.expected_failure.required_substring, c.required_substring)
            << c.description;
        EXPECT_EQ(c.record.kind, c.kind) << c.description;
        // These two flags have to stay false whichever attributes a row sets.
        EXPECT_FALSE(c.record.expects_compile_error) << c.description;
        EXPECT_FALSE(c.record.compile_only) << c.description;
    }
}

}  // namespace
