/*
 * Checks word splitting and counting on small literal texts through the harness, where a failing
 * check ends the running test at once.
 */
#include "word_count_tests.hpp"

#include <string>
#include <vector>

#include "harness/check.hpp"
#include "word_count.hpp"

namespace example_tests {

void splits_on_white_space() {
    std::vector<std::string> found;
    for (std::string_view word : example::words("  one two\tthree\n")) {
        found.emplace_back(word);
    }
    harness::expect_eq(found, std::vector<std::string>{"one", "two", "three"});
}

void empty_text_has_no_words() {
    harness::expect_true(example::words(" \n\t").empty(), "white space alone holds no words");
}

void counts_occurrences() {
    harness::expect_eq(example::occurrences("a b a c a", "a"), std::size_t{3});
}

// Expected to fail: the record says so, and the run counts it as passed.
void reports_a_mismatch() {
    // The text holds "be" twice, so the comparison with 3 fails, and the message carries the
    // `counting "be"` that the registry entry looks for.
    harness::expect_eq(example::occurrences("to be or not to be", "be"), std::size_t{3},
                       "counting {}", harness::debug(std::string_view("be")));
}

void not_written_yet() {
    harness::fail_test("ignored tests do not run");
}

}  // namespace example_tests
