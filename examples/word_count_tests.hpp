// The example suite's tests.
#pragma once

namespace example_tests {

void splits_on_white_space();
void empty_text_has_no_words();
void counts_occurrences();
void reports_a_mismatch();
void not_written_yet();

}  // namespace example_tests
