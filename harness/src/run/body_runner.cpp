#include "run/body_runner.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <typeinfo>

#include "failure/failure.hpp"

namespace harness {

namespace {

// How a body ended: returned, or failed with a text message, or failed with a value of another
// type (named here).
struct BodyEnd {
    bool failed = false;
    // Empty after a normal return as well, so failed has to be read first.
    std::optional<std::string> message;
    std::string value_type;
};

std::string type_name(const std::type_info* type) {
    if (type == nullptr) {
        return "<unknown>";
    }
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter; when it
    // cannot decode the name, the mangled one is used.
    std::unique_ptr<char, decltype(&std::free)> text(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(type->name());
}

// Where an exception that escaped the body is reported: the test's own position, as far as the
// record knows it.
SourcePosition position_of(const TestRecord& record) {
    if (record.source_path.empty()) {
        return {"<unknown>", 0, 0};
    }
    return {record.source_path, record.start_line, record.start_col};
}

constexpr std::string_view thread_end_message = "test thread ended without returning";

// The body runs in this frame; backtraces cut the frames below it. The unwinding that ends a
// thread under the test carries no exception object, so its catch clause binds a reference to
// none: the null-reference check is left out of this frame.
[[gnu::noinline]] __attribute__((no_sanitize("null"))) BodyEnd call_body(const TestRecord& record,
                                                                         Bencher* bencher) {
    try {
        if (record.is_benchmark()) {
            // A benchmark record requires a non-null bencher; for a test it may be null.
            record.bench_fn(*bencher);
        } else {
            record.test_fn();
        }
        return {};
    } catch (const TestFailure& failure) {
        return {true, failure.message, {}};
    } catch (const abi::__forced_unwind&) {
        // The thread is being ended under the test (pthread_exit, a cancellation): the unwinding
        // must go on to the thread's end; the caller hands over the result on the way.
        report_failure(thread_end_message, position_of(record));
        throw;
    } catch (const std::exception& error) {
        std::string message =
            "uncaught exception of type " + type_name(&typeid(error)) + ": " + error.what();
        report_failure(message, position_of(record));
        return {true, std::move(message), {}};
    } catch (...) {
        std::string type = type_name(abi::__cxa_current_exception_type());
        report_failure("uncaught exception of type " + type, position_of(record));
        return {true, std::nullopt, std::move(type)};
    }
}

std::string quoted(std::string_view text) {
    return debug_text(text);
}

std::string did_not_fail_message(const TestRecord& record) {
    std::string message = "test did not fail as expected";
    if (!record.source_path.empty()) {
        message += " at " + std::string(record.source_path) + ":" +
                   std::to_string(record.start_line) + ":" + std::to_string(record.start_col);
    }
    return message;
}

// The outcome of a body that ended so, by the record's expected-failure mode.
TestOutcome outcome_of(const TestRecord& record, const BodyEnd& end, const Bencher* bencher) {
    const ExpectedFailure& expected = record.expected_failure;
    switch (expected.mode) {
        case ExpectedFailure::Mode::no:
            if (end.failed) {
                return TestOutcome::failed();
            }
            if (bencher && bencher->summary()) {
                return TestOutcome::measured(*bencher->summary());
            }
            return TestOutcome::passed();
        case ExpectedFailure::Mode::yes:
            return end.failed ? TestOutcome::passed()
                              : TestOutcome::failed_with_message(did_not_fail_message(record));
        case ExpectedFailure::Mode::yes_with_message:
            break;
    }
    if (!end.failed) {
        return TestOutcome::failed_with_message(did_not_fail_message(record));
    }
    std::string expected_line = " expected substring: " + quoted(expected.required_substring);
    if (!end.message) {
        return TestOutcome::failed_with_message(
            "expected a failure with a text message, but the failure carried a value of type " +
            end.value_type + "\n" + expected_line);
    }
    if (end.message->find(expected.required_substring) != std::string::npos) {
        return TestOutcome::passed();
    }
    return TestOutcome::failed_with_message(
        "failure message did not contain the expected text\n    failure message: " +
        quoted(*end.message) + "\n" + expected_line);
}

}  // namespace

TestOutcome run_test_body(const TestRecord& record, Bencher* bencher) {
    return outcome_of(record, call_body(record, bencher), bencher);
}

TestOutcome thread_end_outcome(const TestRecord& record) {
    return outcome_of(record, {true, std::string(thread_end_message), {}}, nullptr);
}

}  // namespace harness
