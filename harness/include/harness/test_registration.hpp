// Registration by name and function: the record's source position is that of the registration
// itself, taken where it is written, so a suite's table holds no line or column numbers.
//
//     constexpr std::array tests = {
//         harness::test("adds_two_numbers", adds_two_numbers),
//         harness::test("reads_the_network", reads_the_network,
//                       {.ignore = harness::Ignore::because("needs a network")}),
//         harness::benchmark("sums_squares", sums_squares),
//     };
#pragma once

#include <chrono>
#include <optional>
#include <source_location>
#include <string_view>

#include "harness/test_record.hpp"

namespace harness {

// Whether a test is ignored, and optionally the reason shown beside it.
struct Ignore {
    bool ignored = false;
    std::optional<std::string_view> message = std::nullopt;

    static constexpr Ignore no() { return {}; }
    static constexpr Ignore yes() { return {true, std::nullopt}; }
    static constexpr Ignore because(std::string_view reason) { return {true, reason}; }
};

// What a registration says about its test besides the name and the function.
struct TestAttributes {
    Ignore ignore = {};
    ExpectedFailure expected_failure = {};
    TestKind kind = TestKind::unit;
    // The test's own time limit (see TestRecord::timeout); zero for the run's default.
    std::chrono::milliseconds timeout{0};
    // The test's exclusive group and whether it runs alone (see TestRecord::exclusive, serial).
    std::string_view exclusive = {};
    bool serial = false;
};

namespace detail {

// The number of characters of a UTF-8 text: every byte that does not continue a sequence.
constexpr unsigned character_count(std::string_view text) {
    unsigned count = 0;
    for (char byte : text) {
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

constexpr TestRecord registered(std::string_view name, const TestAttributes& attributes,
                                const std::source_location& location) {
    const auto line = static_cast<unsigned>(location.line());
    const auto column = static_cast<unsigned>(location.column());
    return TestRecord{.name = name,
                      .ignore = attributes.ignore.ignored,
                      .ignore_message = attributes.ignore.message,
                      .source_path = location.file_name(),
                      .start_line = line,
                      .start_col = column,
                      .end_line = line,
                      .end_col = column + character_count(name),
                      .expected_failure = attributes.expected_failure,
                      .kind = attributes.kind,
                      .timeout = attributes.timeout,
                      .exclusive = attributes.exclusive,
                      .serial = attributes.serial};
}

}  // namespace detail

// The record of a test. Its position is the registration's: the file as the build recorded it,
// the line of the call, and the column the compiler gives the call (g++ the opening parenthesis,
// clang the first character of the function's name); the end lies the name's length further on.
[[nodiscard]] constexpr TestRecord test(
    std::string_view name, TestFn fn, const TestAttributes& attributes = {},
    std::source_location location = std::source_location::current()) {
    TestRecord record = detail::registered(name, attributes, location);
    record.test_fn = fn;
    return record;
}

// The record of a benchmark, positioned as `test` positions a test.
[[nodiscard]] constexpr TestRecord benchmark(
    std::string_view name, BenchFn fn, const TestAttributes& attributes = {},
    std::source_location location = std::source_location::current()) {
    TestRecord record = detail::registered(name, attributes, location);
    record.bench_fn = fn;
    return record;
}

}  // namespace harness
