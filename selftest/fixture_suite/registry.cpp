// A registry of the harness's own, used only by the project's tests: it reaches the modes the
// real suite never does.
#include <array>
#include <chrono>

#include "fixture_tests.hpp"
#include "harness/entry.hpp"
#include "harness/test_registration.hpp"

namespace {

using harness::benchmark;
using harness::ExpectedFailure;
using harness::Ignore;
using harness::test;
using harness::TestKind;
using harness::TestRecord;

// Only the first record uses this path, together with a span written by hand, 1:1 to 1:34. The
// doubled backslashes are escapes: the text holds single ones, on POSIX as on Windows. The literal
// lives as long as the program, so a view of it stays valid in the constexpr table below. In that
// table one body may stand under several names, and the record's flags rather than the body make
// the case: fails_fail_test is a plain failure as fails::fail_test and an expected one as
// should_fail::and_fails, while passes also stands behind ignored and documentation records.
constexpr std::string_view source = "selftest\\fixture_suite\\fixture_tests.cpp";

// Most tests are registered and so positioned where they are registered; the records written out
// in full carry flags that registration does not offer, positions that the reports must show as
// written, or no position at all.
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
    test("ends_its_thread", fixture::ends_its_thread),
    test("ends_the_process", fixture::ends_the_process,
         {.ignore = Ignore::because("ends the process")}),
    test("ends_the_process_by_aborting", fixture::aborts,
         {.ignore = Ignore::because("ends the process")}),
    test("ends_the_process_by_overflowing_the_stack", fixture::overflows_the_stack,
         {.ignore = Ignore::because("ends the process")}),
    test("ends_the_process_by_overflowing_the_stack_after_a_megabyte",
         fixture::overflows_the_stack_after_a_megabyte,
         {.ignore = Ignore::because("ends the process")}),
    test("fails::expect_eq_with_message", fixture::fails_expect_eq_with_message),
    test("fails::expect_eq_without_message", fixture::fails_expect_eq_without_message),
    test("fails::expect_ne", fixture::fails_expect_ne),
    test("fails::expect_true", fixture::fails_expect_true),
    test("fails::fail_test", fixture::fails_fail_test),
    test("fails::must_be_present", fixture::fails_must_be_present),
    test("fails::must_succeed_with_context", fixture::fails_must_succeed_with_context),
    test("fails::must_succeed_without_context", fixture::fails_must_succeed_without_context),
    test("hangs::after_printing", fixture::hangs_after_printing,
         {.ignore = Ignore::because("hangs")}),
    test("hangs::with_a_child", fixture::hangs_with_a_child,
         {.ignore = Ignore::because("hangs"), .timeout = std::chrono::milliseconds(300)}),
    TestRecord{.name = "ignored_with_message",
               .ignore = true,
               .ignore_message = "needs a network",
               .kind = TestKind::unit,
               .test_fn = fixture::passes},
    test("ignored_without_message", fixture::passes, {.ignore = Ignore::yes()}),
    test("integration_passes", fixture::passes, {.kind = TestKind::integration}),
    test("passes", fixture::passes),
    test("prints::a_partial_line_then_fails", fixture::prints_a_partial_line_then_fails),
    test("prints::invalid_utf8_then_fails", fixture::prints_invalid_utf8_then_fails),
    test("prints::megabytes", fixture::prints_megabytes),
    test("prints::to_both_streams", fixture::prints_to_both_streams),
    test("should_fail::and_fails", fixture::fails_fail_test,
         {.expected_failure = ExpectedFailure::yes()}),
    test("should_fail::but_passes", fixture::passes, {.expected_failure = ExpectedFailure::yes()}),
    TestRecord{.name = "should_fail::but_passes_without_source",
               .expected_failure = ExpectedFailure::yes(),
               .kind = TestKind::unit,
               .test_fn = fixture::passes},
    test("should_fail::with_text_and_fails_with_it", fixture::fails_with_disk_full,
         {.expected_failure = ExpectedFailure::containing("disk full")}),
    test("should_fail::with_text_but_message_differs", fixture::fails_with_permission_denied,
         {.expected_failure = ExpectedFailure::containing("disk full")}),
    test("should_fail::with_text_but_throws_a_number", fixture::throws_a_number,
         {.expected_failure = ExpectedFailure::containing("disk full")}),
    test("sleeps_past_the_unit_thresholds", fixture::sleeps_past_the_unit_thresholds),
    TestRecord{
        .name = "throws::a_number", .kind = TestKind::unit, .test_fn = fixture::throws_a_number},
    TestRecord{.name = "throws::a_standard_exception",
               .kind = TestKind::unit,
               .test_fn = fixture::throws_a_standard_exception},
    test("waits_for_a_signal", fixture::waits_for_a_signal,
         {.ignore = Ignore::because("waits for a signal")}),
    test("escaping::prints \"markup\" <&> \\ text", fixture::prints_markup_and_quotes),
    test("exclusive::alone", fixture::runs_alone, {.serial = true}),
    test("exclusive::beside_a", fixture::sleeps_beside_others),
    test("exclusive::beside_b", fixture::sleeps_beside_others),
    test("exclusive::file_a", fixture::uses_the_shared_file, {.exclusive = "shared_file"}),
    test("exclusive::file_b", fixture::uses_the_shared_file, {.exclusive = "shared_file"}),
    test("exclusive::file_c", fixture::uses_the_shared_file, {.exclusive = "shared_file"}),
    test("escaping::prints_control_bytes", fixture::prints_control_bytes),
    benchmark("benches::sums_squares", fixture::sums_squares),
    test("stops_its_own_run", fixture::stops_its_own_run,
         {.ignore = Ignore::because("stops the run")}),
    // Last, so that a one-thread run reports the tests before them first.
    test("with_a_crash::aborts", fixture::aborts, {.ignore = Ignore::because("crashes")}),
    test("with_a_crash::dereferences_null", fixture::dereferences_null,
         {.ignore = Ignore::because("crashes")}),
};

}  // namespace

// On Windows this is also the entry point of the children that two tests start. hangs_with_a_child
// runs this program again with --include-ignored --exact waits_for_a_signal, and stops_its_own_run
// does so with its own name and FIXTURE_STOP_SIGNAL set to CHILD, which keeps the second process
// from starting a third. Both names must match a record in the registry, so renaming either record
// means changing the command line as well. Both records are marked ignored, which is why the
// command lines carry --include-ignored.
int main(int argc, char** argv) {
    // The result becomes the exit status, unless a test such as aborts ends the process first. The
    // serial and exclusive tests check themselves with counters that belong to this process, so
    // they notice only an overlap inside it. If exclusive::file_b started while exclusive::file_a
    // slept, it would count 2 users at its start and fail, and file_a, counting 2 at its end,
    // would fail as well. exclusive::alone leaves itself out of its message: with one sleeper
    // already there running_now becomes 2 and the message says 1. It notices only tests that
    // change running_now.
    return harness::run_main(argc, argv, registry);
}
