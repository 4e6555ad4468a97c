#include "run/time_limit.hpp"

#include "platform/own_children.hpp"
#include "report/seconds_number.hpp"

namespace harness {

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
        end_children_of_thread(thread, children_grace_period);
    }
    return {test_id, &record, TestOutcome::failed_with_message(time_limit_message(limit)),
            exec_time, std::move(output)};
}

}  // namespace harness
