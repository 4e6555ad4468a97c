// What became of one test, and what the main thread keeps about a whole run.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "harness/bencher.hpp"
#include "harness/test_record.hpp"

namespace harness {

struct TestOutcome {
    enum class Kind { passed, failed, failed_with_message, ignored, measured, time_limit_exceeded };
    Kind kind = Kind::passed;
    std::string message;  // the harness's own message of failed_with_message
    BenchSummary bench;   // the measurement of measured

    static TestOutcome passed() { return {Kind::passed, {}, {}}; }
    static TestOutcome failed() { return {Kind::failed, {}, {}}; }
    static TestOutcome failed_with_message(std::string text) {
        return {Kind::failed_with_message, std::move(text), {}};
    }
    static TestOutcome ignored() { return {Kind::ignored, {}, {}}; }
    static TestOutcome measured(BenchSummary summary) { return {Kind::measured, {}, summary}; }
    static TestOutcome time_limit_exceeded() { return {Kind::time_limit_exceeded, {}, {}}; }

    bool is_failure() const {
        return kind == Kind::failed || kind == Kind::failed_with_message ||
               kind == Kind::time_limit_exceeded;
    }
};

// What a test thread hands back for one test.
struct FinishedTest {
    std::size_t test_id = 0;  // position in the selection before any shuffling
    const TestRecord* record = nullptr;
    TestOutcome outcome;
    std::optional<std::chrono::nanoseconds> exec_time;  // only with the time options
    std::string captured_output;
};

struct TalliedTest {
    const TestRecord* record;
    std::string output;
};

// How a measured benchmark reads in the reports: "1234 ns/iter (+/- 56)".
std::string bench_summary_text(const BenchSummary& summary);

struct RunTally {
    std::size_t total = 0;
    std::size_t passed = 0;
    std::size_t failed = 0;
    std::size_t ignored = 0;
    std::size_t measured = 0;
    std::size_t filtered_out = 0;
    std::vector<TalliedTest> passed_tests;
    std::vector<TalliedTest> failed_tests;
    std::vector<TalliedTest> time_limit_failures;
    std::vector<TalliedTest> ignored_tests;
    std::chrono::nanoseconds exec_time{0};

    // Counts the result and keeps its output in the list its outcome belongs to.
    void record(FinishedTest&& result);
};

}  // namespace harness
