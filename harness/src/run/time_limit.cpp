#include "run/time_limit.hpp"

#include "failure/backtrace.hpp"
#include "platform/own_children.hpp"
#include "report/seconds_number.hpp"

namespace harness {

namespace {

// How long the test's thread has to record its stack for the trace.
constexpr std::chrono::milliseconds trace_wait{200};

// The stack trace of the thread numbered `thread` in the failure reports' form; empty when the
// trace is not asked for or the platform or the thread does not give it.
std::string thread_trace(unsigned long thread, TraceSlot& slot) {
    const BacktraceMode mode = backtrace_mode();
    if (mode == BacktraceMode::none) {
        return {};
    }
    return backtrace_report(thread_return_addresses(thread, slot, trace_wait), mode);
}

}  // namespace

std::optional<std::chrono::nanoseconds> time_limit_of(
    const TestRecord& record, std::optional<std::chrono::nanoseconds> run_default) {
    if (record.timeout > std::chrono::milliseconds::zero()) {
        return record.timeout;
    }
    return run_default;
}

std::string time_limit_message(std::chrono::nanoseconds limit) {
    return "test ran past its time limit of " + seconds_number(limit) + "s";
}

FinishedTest time_limit_result(std::size_t test_id, const TestRecord& record, WatchedTest& watched,
                               std::chrono::nanoseconds limit,
                               std::optional<std::chrono::nanoseconds> exec_time) {
    // The output up to the limit: what the test prints once its children are ended is not shown.
    std::string output = watched.output.take();
    if (const unsigned long thread = watched.thread_number.load()) {
        output += thread_trace(thread, watched.trace);
        end_children_of_thread(thread, children_grace_period);
    }
    return {test_id, &record, TestOutcome::failed_with_message(time_limit_message(limit)),
            exec_time, std::move(output)};
}

}  // namespace harness
