// Test bodies of the fixture suite: one for each way a test can end.
#pragma once

#include "harness/bencher.hpp"

namespace fixture {

void passes();
void prints_to_both_streams();
void fails_expect_true();
void fails_expect_eq_with_message();
void fails_expect_eq_without_message();
void fails_expect_ne();
void fails_must_succeed_with_context();
void fails_must_succeed_without_context();
void fails_must_be_present();
void fails_fail_test();
void prints_a_partial_line_then_fails();
void prints_invalid_utf8_then_fails();
// Writes 4096 lines of 1024 bytes, line end included, to each stream in turn, which makes 4 MiB on
// standard output and 4 MiB on standard error.
void prints_megabytes();
// Its message, "disk full on /tmp", contains the text "disk full" that its record in the registry
// expects; the message of the next test, "permission denied", does not.
void fails_with_disk_full();
void fails_with_permission_denied();
void throws_a_standard_exception();
void throws_a_number();
void sleeps_past_the_unit_thresholds();
void ends_the_process();
void aborts();
void uses_the_shared_file();
void sleeps_beside_others();
void runs_alone();
void dereferences_null();
void overflows_the_stack();
void overflows_the_stack_after_a_megabyte();
void waits_for_a_signal();
void hangs_after_printing();
// Fails before it starts a child when FIXTURE_CHILD_ID_FILE is not set.
void hangs_with_a_child();
void ends_its_thread();
void stops_its_own_run();
void prints_markup_and_quotes();
void prints_control_bytes();
void sums_squares(harness::Bencher& bencher);

}  // namespace fixture
