/*
 * Finished tests are turned into XML elements and kept in memory until the run ends, because the
 * enclosing testsuite tag carries counts that are known only then. The XML declaration goes out at
 * the start; the rest follows in one write from write_rest, whether the run finished or was
 * stopped by a signal. A run therefore needs run_started first and then one of the two endings.
 */
#include "report/junit_writer.hpp"

#include <csignal>
#include <utility>

#include "report/junit_test_name.hpp"
#include "report/seconds_number.hpp"
#include "report/xml_escape.hpp"
#include "support/lossy_text.hpp"

namespace harness {

namespace {

// `<testcase classname="PREFIXC" name="N" time="T"` without the tag's end.
std::string test_case_start(const TestRecord& record, std::string_view class_prefix,
                            std::chrono::nanoseconds time) {
    // The prefix is inserted unescaped, so it must be safe inside an attribute; the names from the
    // record are escaped.
    const JunitTestName name = junit_test_name(record);
    std::string element = "<testcase classname=\"";
    element += class_prefix;
    element += xml_attribute_escaped(name.class_name);
    element += "\" name=\"";
    element += xml_attribute_escaped(name.test_name);
    element += "\" time=\"";
    element += seconds_number(time);
    element += '"';
    return element;
}

// The start of a test's element, with its execution time (zero without the time options).
std::string test_case_start(const FinishedTest& result) {
    return test_case_start(*result.record, "",
                           result.exec_time.value_or(std::chrono::nanoseconds{0}));
}

// Captured output may hold any bytes, so it is made valid text before it is turned into character
// data.
std::string system_out(std::string_view captured_output) {
    return "<system-out>" + xml_character_data(lossy_text(captured_output)) + "</system-out>";
}

std::string failure_element(const TestOutcome& outcome) {
    if (outcome.kind == TestOutcome::Kind::failed_with_message) {
        return "<failure message=\"" + xml_attribute_escaped(outcome.message) +
               "\" type=\"assert\"/>";
    }
    return "<failure type=\"assert\"/>";
}

}  // namespace

JunitWriter::JunitWriter(Output& out, bool show_output) : out_(out), show_output_(show_output) {}

void JunitWriter::run_started(std::size_t, std::optional<std::uint64_t>) {
    out_.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

void JunitWriter::test_finished(const FinishedTest& result, const RunTally&) {
    const std::string_view output = result.captured_output;
    switch (result.outcome.kind) {
        case TestOutcome::Kind::passed:
            test_cases_ += test_case_start(result);
            if (show_output_ && !output.empty()) {
                test_cases_ += '>' + system_out(output) + "</testcase>";
            } else {
                // With nothing to put inside, the element closes itself; the other branch ends the
                // start tag and needs a closing tag.
                test_cases_ += "/>";
            }
            break;
        case TestOutcome::Kind::failed:
        case TestOutcome::Kind::failed_with_message:
            test_cases_ += test_case_start(result) + '>' + failure_element(result.outcome);
            if (!output.empty()) {
                test_cases_ += system_out(output);
            }
            test_cases_ += "</testcase>";
            break;
        case TestOutcome::Kind::time_limit_exceeded:
            // The type "timeout" sets this apart from the "assert" of ordinary failures.
            test_cases_ += test_case_start(result) + "><failure type=\"timeout\"/></testcase>";
            break;
        case TestOutcome::Kind::measured:
            // A benchmark's time is the total of its measurement, not exec_time, and the prefix
            // puts its class under "benchmark::", so class "a" becomes "benchmark::a".
            test_cases_ +=
                test_case_start(*result.record, "benchmark::", result.outcome.bench.total) + " />";
            break;
        // An ignored test gets no element of its own and shows up only through the tally, in the
        // skipped count.
        case TestOutcome::Kind::ignored:
            break;
    }
}

bool JunitWriter::run_finished(const RunTally& tally) {
    write_rest(tally, "<system-err/>");
    return tally.failed == 0;
}

void JunitWriter::run_stopped(const RunTally& tally, int signal) {
    const std::string name = signal == SIGINT    ? "SIGINT"
                             : signal == SIGTERM ? "SIGTERM"
                                                 : "signal " + std::to_string(signal);
    // Tests that finished before the signal are still written, and the reason takes the place of
    // the empty system-err element.
    write_rest(tally, "<system-err>run stopped by " + name + "</system-err>");
}

void JunitWriter::write_rest(const RunTally& tally, std::string_view system_err) {
    std::string document =
        "<testsuites><testsuite name=\"test\" package=\"test\" id=\"0\" "
        "errors=\"0\" failures=\"" +
        std::to_string(tally.failed) + "\" tests=\"" + std::to_string(tally.total) +
        "\" skipped=\"" + std::to_string(tally.ignored) + "\" >";
    // The exchange leaves the member empty, so elements already written are not repeated if the
    // writer is used again.
    document += std::exchange(test_cases_, {});
    document += "<system-out/>";
    document += system_err;
    document += "</testsuite></testsuites>\n";
    out_.write(document);
}

}  // namespace harness
