// A suite is a table of test records handed to the entry together with the command line.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace harness {

// Selects the pair of execution-time thresholds and the JUnit class name of a test.
enum class TestKind { unit, integration, documentation, unknown };

// Whether a test is expected to fail, and optionally a text its failure message must contain.
struct ExpectedFailure {
    enum class Mode { no, yes, yes_with_message };
    Mode mode = Mode::no;
    std::string_view required_substring = {};

    static constexpr ExpectedFailure no() { return {}; }
    static constexpr ExpectedFailure yes() { return {Mode::yes, {}}; }
    static constexpr ExpectedFailure containing(std::string_view text) {
        return {Mode::yes_with_message, text};
    }
};

class Bencher;

// A test body: returning is success; a failed check ends it (see check.hpp).
using TestFn = void (*)();

// A benchmark body: it hands the routine to measure to the driver's `iter`.
using BenchFn = void (*)(Bencher&);

struct TestRecord {
    std::string_view name;
    bool ignore = false;
    std::optional<std::string_view> ignore_message = std::nullopt;
    std::string_view source_path = {};
    unsigned start_line = 0;
    unsigned start_col = 0;
    unsigned end_line = 0;
    unsigned end_col = 0;
    ExpectedFailure expected_failure = {};
    bool expects_compile_error = false;
    bool compile_only = false;
    TestKind kind = TestKind::unknown;
    TestFn test_fn = nullptr;
    // Set instead of `test_fn` for a benchmark.
    BenchFn bench_fn = nullptr;
    // The longest the test may run before it is reported as failed and left to itself; zero for
    // the run's default (TEST_HARD_TIMEOUT, else no limit).
    std::chrono::milliseconds timeout{0};
    // The group of tests that never run at the same time as each other; empty for none.
    std::string_view exclusive = {};
    // The test runs with no other test running.
    bool serial = false;

    bool is_benchmark() const { return bench_fn != nullptr; }
};

}  // namespace harness
