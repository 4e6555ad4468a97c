/*
 * Builds a crashed test's result from what its watched state still holds, with the backtrace
 * placed after the captured output.
 */
#include "run/test_crash.hpp"

#include "failure/backtrace.hpp"
#include "platform/own_children.hpp"

namespace harness {

std::string crash_message(const FatalFault& fault) {
    return "crashed: " + fault_name(fault);
}

FinishedTest crash_result(std::size_t test_id, const TestRecord& record, WatchedTest& watched,
                          const FatalFault& fault,
                          std::optional<std::chrono::nanoseconds> exec_time) {
    std::string output = watched.output.take_from_stopped_writer();
    output += backtrace_report(own_return_addresses(watched.trace), backtrace_mode());
    // A thread number of 0 skips this step, leaving no children to look for.
    if (const unsigned long thread = watched.thread_number.load()) {
        end_children_of_thread(thread, children_grace_period);
    }
    // The result points to `record`, which must outlive it.
    return {test_id, &record, TestOutcome::failed_with_message(crash_message(fault)), exec_time,
            std::move(output)};
}

}  // namespace harness
