// A registry of the harness's own, used only by the project's tests: it reaches the modes the
// real suite never does.
#include <array>

#include "fixture_tests.hpp"
#include "harness/entry.hpp"

namespace {

using harness::ExpectedFailure;
using harness::TestKind;
using harness::TestRecord;

constexpr std::string_view source = "selftest\\fixture_suite\\fixture_tests.cpp";

constexpr std::array registry = {
    TestRecord{.name = "doc_example_that_must_not_compile",
               .source_path = source,
               .start_line = 1,
               .start_col = 1,
               .end_line = 1,
               .end_col = 34,
               .expects_compile_error = true,
               .kind = TestKind::documentation,
               .test_fn = fixture::passes},
    TestRecord{.name = "doc_example_that_only_compiles",
               .compile_only = true,
               .kind = TestKind::documentation,
               .test_fn = fixture::passes},
    TestRecord{.name = "ends_the_process",
               .ignore = true,
               .ignore_message = "ends the process",
               .kind = TestKind::unit,
               .test_fn = fixture::ends_the_process},
    TestRecord{.name = "ends_the_process_by_aborting",
               .ignore = true,
               .ignore_message = "ends the process",
               .kind = TestKind::unit,
               .test_fn = fixture::aborts},
    TestRecord{.name = "fails::expect_eq_with_message",
               .kind = TestKind::unit,
               .test_fn = fixture::fails_expect_eq_with_message},
    TestRecord{.name = "fails::expect_eq_without_message",
               .kind = TestKind::unit,
               .test_fn = fixture::fails_expect_eq_without_message},
    TestRecord{
        .name = "fails::expect_ne", .kind = TestKind::unit, .test_fn = fixture::fails_expect_ne},
    TestRecord{.name = "fails::expect_true",
               .kind = TestKind::unit,
               .test_fn = fixture::fails_expect_true},
    TestRecord{
        .name = "fails::fail_test", .kind = TestKind::unit, .test_fn = fixture::fails_fail_test},
    TestRecord{.name = "fails::must_be_present",
               .kind = TestKind::unit,
               .test_fn = fixture::fails_must_be_present},
    TestRecord{.name = "fails::must_succeed_with_context",
               .kind = TestKind::unit,
               .test_fn = fixture::fails_must_succeed_with_context},
    TestRecord{.name = "fails::must_succeed_without_context",
               .kind = TestKind::unit,
               .test_fn = fixture::fails_must_succeed_without_context},
    TestRecord{.name = "ignored_with_message",
               .ignore = true,
               .ignore_message = "needs a network",
               .kind = TestKind::unit,
               .test_fn = fixture::passes},
    TestRecord{.name = "ignored_without_message",
               .ignore = true,
               .kind = TestKind::unit,
               .test_fn = fixture::passes},
    TestRecord{
        .name = "integration_passes", .kind = TestKind::integration, .test_fn = fixture::passes},
    TestRecord{.name = "passes", .kind = TestKind::unit, .test_fn = fixture::passes},
    TestRecord{.name = "prints::a_partial_line_then_fails",
               .kind = TestKind::unit,
               .test_fn = fixture::prints_a_partial_line_then_fails},
    TestRecord{.name = "prints::invalid_utf8_then_fails",
               .kind = TestKind::unit,
               .test_fn = fixture::prints_invalid_utf8_then_fails},
    TestRecord{
        .name = "prints::megabytes", .kind = TestKind::unit, .test_fn = fixture::prints_megabytes},
    TestRecord{.name = "prints::to_both_streams",
               .kind = TestKind::unit,
               .test_fn = fixture::prints_to_both_streams},
    TestRecord{.name = "should_fail::and_fails",
               .source_path = source,
               .start_line = 10,
               .start_col = 5,
               .expected_failure = ExpectedFailure::yes(),
               .kind = TestKind::unit,
               .test_fn = fixture::fails_fail_test},
    TestRecord{.name = "should_fail::but_passes",
               .source_path = source,
               .start_line = 20,
               .start_col = 5,
               .expected_failure = ExpectedFailure::yes(),
               .kind = TestKind::unit,
               .test_fn = fixture::passes},
    TestRecord{.name = "should_fail::but_passes_without_source",
               .expected_failure = ExpectedFailure::yes(),
               .kind = TestKind::unit,
               .test_fn = fixture::passes},
    TestRecord{.name = "should_fail::with_text_and_fails_with_it",
               .expected_failure = ExpectedFailure::containing("disk full"),
               .kind = TestKind::unit,
               .test_fn = fixture::fails_with_disk_full},
    TestRecord{.name = "should_fail::with_text_but_message_differs",
               .expected_failure = ExpectedFailure::containing("disk full"),
               .kind = TestKind::unit,
               .test_fn = fixture::fails_with_permission_denied},
    TestRecord{.name = "should_fail::with_text_but_throws_a_number",
               .expected_failure = ExpectedFailure::containing("disk full"),
               .kind = TestKind::unit,
               .test_fn = fixture::throws_a_number},
    TestRecord{.name = "sleeps_past_the_unit_thresholds",
               .kind = TestKind::unit,
               .test_fn = fixture::sleeps_past_the_unit_thresholds},
    TestRecord{
        .name = "throws::a_number", .kind = TestKind::unit, .test_fn = fixture::throws_a_number},
    TestRecord{.name = "throws::a_standard_exception",
               .kind = TestKind::unit,
               .test_fn = fixture::throws_a_standard_exception},
    TestRecord{.name = "escaping::prints \"markup\" <&> \\ text",
               .kind = TestKind::unit,
               .test_fn = fixture::prints_markup_and_quotes},
    TestRecord{.name = "escaping::prints_control_bytes",
               .kind = TestKind::unit,
               .test_fn = fixture::prints_control_bytes},
    TestRecord{
        .name = "benches::sums_squares", .kind = TestKind::unit, .bench_fn = fixture::sums_squares},
};

}  // namespace

int main(int argc, char** argv) {
    return harness::run_main(argc, argv, registry);
}
