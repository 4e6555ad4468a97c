// The example suite's registry and entry: each test is registered by name and function, and takes
// its source position from where it is registered.
#include <array>

#include "harness/entry.hpp"
#include "harness/test_registration.hpp"
#include "word_count_tests.hpp"

namespace {

constexpr std::array registry = {
    harness::test("words::counts_occurrences", example_tests::counts_occurrences),
    harness::test("words::empty_text_has_no_words", example_tests::empty_text_has_no_words),
    harness::test("words::not_written_yet", example_tests::not_written_yet,
                  {.ignore = harness::Ignore::because("waits for the word stemmer")}),
    harness::test("words::reports_a_mismatch", example_tests::reports_a_mismatch,
                  {.expected_failure = harness::ExpectedFailure::containing("counting \"be\"")}),
    harness::test("words::splits_on_white_space", example_tests::splits_on_white_space),
};

}  // namespace

int main(int argc, char** argv) {
    return harness::run_main(argc, argv, registry);
}
