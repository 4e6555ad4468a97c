// A comment line "// position: NAME" marks the check whose failure report the end-to-end tests
// expect to point at it when the test NAME runs.
#include "fixture_tests.hpp"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "harness/check.hpp"
#include "support/io_error.hpp"

namespace fixture {

using harness::debug;

void passes() {}

void prints_to_both_streams() {
    std::cout << "to standard output\n";
    std::cerr << "to standard error\n";
    std::cout << "and back\n";
}

void fails_expect_true() {
    // position: fails::expect_true
    harness::expect_true(1 + 1 == 3, "arithmetic is off: got {}", 1 + 1);
}

void fails_expect_eq_with_message() {
    std::vector<std::string> evidence = {"src/lib.rs", "src/lib.rs"};
    // position: fails::expect_eq_with_message
    harness::expect_eq(evidence.size(), 1u, "nested roots must not duplicate evidence: {}",
                       debug(evidence));
}

void fails_expect_eq_without_message() {
    // position: fails::expect_eq_without_message
    harness::expect_eq(std::string("build/junk.md"), std::string("CMakeLists.txt"));
}

void fails_expect_ne() {
    // position: fails::expect_ne
    harness::expect_ne(std::optional<int>(0), std::optional<int>(0));
}

void fails_must_succeed_with_context() {
    harness::Expected<int, harness::IoError> outcome = harness::unexpected(
        harness::IoError::with_message(harness::ErrorKind::not_found, "program not found"));
    // position: fails::must_succeed_with_context
    harness::must_succeed(outcome, "run git");
}

void fails_must_succeed_without_context() {
    harness::Expected<int, harness::IoError> outcome =
        harness::unexpected(harness::IoError::of_kind(harness::ErrorKind::permission_denied));
    // position: fails::must_succeed_without_context
    harness::must_succeed(outcome);
}

void fails_must_be_present() {
    // position: fails::must_be_present
    harness::must_be_present(std::optional<int>(), "findings array");
}

void fails_fail_test() {
    // position: fails::fail_test
    harness::fail_test("gave up after {} tries", 3);
}

void prints_a_partial_line_then_fails() {
    std::cout << "no line end here";
    // position: prints::a_partial_line_then_fails
    harness::fail_test("the report starts on a line of its own");
}

void prints_invalid_utf8_then_fails() {
    std::cout << "bytes a\xff"
                 "b and \xe2\x82 cut short\n";
    harness::fail_test("after invalid UTF-8");
}

void prints_megabytes() {
    const std::string line(1023, 'x');
    for (int i = 0; i < 4096; ++i) {
        std::cout << line << '\n';
        std::cerr << line << '\n';
    }
}

void fails_with_disk_full() {
    harness::fail_test("disk full on {}", "/tmp");
}

void fails_with_permission_denied() {
    harness::fail_test("permission denied");
}

void throws_a_standard_exception() {
    throw std::runtime_error("boom");
}

void throws_a_number() {
    throw 42;
}

void sleeps_past_the_unit_thresholds() {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

namespace {

// A failed check inside a function that must not throw ends the process.
void check_where_nothing_may_throw() noexcept {
    // position: ends_the_process
    harness::fail_test("failed where nothing may throw");
}

}  // namespace

void ends_the_process() {
    std::cout << "printed before the end\n";
    check_where_nothing_may_throw();
}

// Text that the machine-readable reports must escape: quotes, backslashes, tabs, empty lines,
// XML markup and non-ASCII characters, but no control bytes that XML cannot carry.
void prints_markup_and_quotes() {
    std::cout << "quote \" backslash \\ tab\tend\n"
                 "markup ]]> and <?pi?> & <tag>\n"
                 "\n"
                 "non-ASCII: \xc3\xa9 \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac";
}

// Control bytes, each of which the json report escapes in its own way.
void prints_control_bytes() {
    // Written with its length, since the text holds a null byte.
    static constexpr char text[] =
        "escape \x1b[1mbold\x1b[0m bell \x07 delete \x7f backspace \b form feed \f "
        "return \r unit separator \x1f null \0 end\n";
    std::cout.write(text, sizeof text - 1);
}

void aborts() {
    std::cout << "printed before the abort\n";
    std::abort();
}

// The null-pointer check of the checked builds would end the process before the fault does: it
// is left out of this function.
[[gnu::noinline]] __attribute__((no_sanitize("null"))) void dereferences_null() {
    std::cout << "printed before the null dereference\n";
    volatile int* volatile pointer = nullptr;
    *pointer = 1;
}

void sums_squares(harness::Bencher& bencher) {
    // Read through a volatile so that the sum cannot be worked out while compiling.
    static volatile std::uint64_t count = 1000;
    bencher.iter([] {
        std::uint64_t sum = 0;
        for (std::uint64_t i = 0; i < count; ++i) {
            sum += i * i;
        }
        return sum;
    });
}

namespace {

// Each call takes a frame of its own that the next call reads, so that the calls can be neither
// merged nor turned into a loop; the depth it never reaches keeps the recursion finite in form.
std::size_t recurse(const volatile char* caller, std::size_t depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(caller[0] + 1);
    if (depth == static_cast<std::size_t>(-1)) {
        return 0;
    }
    return recurse(frame, depth + 1) + static_cast<std::size_t>(frame[0]);
}

}  // namespace

void overflows_the_stack() {
    std::cout << "printed before the overflow\n";
    static const volatile char start = 0;
    std::cout << recurse(&start, 0) << '\n';
}

void overflows_the_stack_after_a_megabyte() {
    std::cout << "a megabyte before the overflow\n";
    const std::string line(1023, 'y');
    for (int i = 0; i < 1024; ++i) {
        std::cout << line << '\n';
    }
    static const volatile char start = 0;
    std::cout << recurse(&start, 0) << '\n';
}

namespace {

// How many of the tests below run at this moment, and how many of them use the shared file.
std::atomic<int> running_now{0};
std::atomic<int> using_the_file{0};

constexpr std::chrono::milliseconds a_while{100};

}  // namespace

// The tests of one exclusive group: each fails when another one of the group runs beside it, as
// seen when it starts or when it ends.
void uses_the_shared_file() {
    ++running_now;
    const int users_at_start = ++using_the_file;
    std::this_thread::sleep_for(a_while);
    const int users_at_end = using_the_file--;
    --running_now;
    harness::expect_true(users_at_start == 1 && users_at_end == 1,
                         "{} and {} tests used the shared file at once", users_at_start,
                         users_at_end);
}

void sleeps_beside_others() {
    ++running_now;
    std::this_thread::sleep_for(a_while);
    --running_now;
}

// A serial test: it fails when any of the tests above runs beside it.
void runs_alone() {
    const int running_at_start = ++running_now;
    std::this_thread::sleep_for(a_while);
    const int running_at_end = running_now--;
    harness::expect_true(running_at_start == 1 && running_at_end == 1,
                         "{} and {} tests ran beside the serial one", running_at_start - 1,
                         running_at_end - 1);
}

void waits_for_a_signal() {
    // A signal ends the process long before this does.
    std::this_thread::sleep_for(std::chrono::seconds(300));
}

void hangs_after_printing() {
    std::cout << "printed before hanging\n";
    // A time limit ends the test long before this does.
    std::this_thread::sleep_for(std::chrono::seconds(300));
}

}  // namespace fixture
