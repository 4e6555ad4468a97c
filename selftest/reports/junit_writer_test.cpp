/*
 * Checks the JUnit report as the exact text that reaches the output. Unlike a line-based report,
 * it is gathered: run_started writes the XML declaration, the test events write nothing, and
 * run_finished writes the rest in one piece. The tests feed hand-made results to a JunitWriter and
 * compare the recorded writes with text put together from shared start and end pieces. The counts
 * in the suite's start come from the tally given to run_finished, not from the results collected
 * before it.
 */
#include "report/junit_writer.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "write_recorder.hpp"

namespace harness {
namespace {

using namespace std::chrono_literals;
using Writes = std::vector<std::string>;

const TestRecord unit_test{.name = "scan::walks", .kind = TestKind::unit};
const TestRecord top_level{.name = "walks \"<&>\"", .kind = TestKind::unit};
const TestRecord integration{.name = "roots_overlap", .kind = TestKind::integration};
const TestRecord documentation{.name = "src/a.cpp - walk (line 3)",
                               .kind = TestKind::documentation};

FinishedTest result(const TestRecord& record, TestOutcome outcome, std::string output = {},
                    std::optional<std::chrono::nanoseconds> time = std::nullopt) {
    // Only the record's address is stored, so the record has to live until the writer is done with
    // the result.
    return {0, &record, std::move(outcome), time, std::move(output)};
}

const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// Closes the suite after the last test case. The line feed here is the only one expected in the
// layout of the report.
const std::string document_end = "<system-out/><system-err/></testsuite></testsuites>\n";

// The counts are the parts that vary. The blank before the closing bracket belongs to the expected
// text, because the comparison is exact.
std::string suite_start(int failures, int tests, int skipped) {
    return "<testsuites><testsuite name=\"test\" package=\"test\" id=\"0\" errors=\"0\" "
           "failures=\"" +
           std::to_string(failures) + "\" tests=\"" + std::to_string(tests) + "\" skipped=\"" +
           std::to_string(skipped) + "\" >";
}

TEST(JunitWriter, WritesTheDeclarationFirstAndTheRestAtTheEndInOneWrite) {
    WriteRecorder recorder;
    JunitWriter writer(recorder.output(), false);
    RunTally tally;
    // The seed 7 leaves no trace in the expected report.
    writer.run_started(2, 7);
    EXPECT_EQ(recorder.take_writes(), Writes{declaration});

    writer.test_started(unit_test);
    writer.test_running_long(unit_test);
    writer.test_finished(result(unit_test, TestOutcome::passed(), "hidden"), tally);
    writer.test_started(integration);
    writer.test_finished(result(integration, TestOutcome::ignored()), tally);
    // Nothing may be written between the declaration and the end, not even for a finished test.
    EXPECT_EQ(recorder.take_writes(), Writes{});

    // The ignored test is counted as skipped, although it gets no element of its own in the report
    // below.
    tally.total = 2;
    tally.passed = 1;
    tally.ignored = 1;
    EXPECT_TRUE(writer.run_finished(tally));
    EXPECT_EQ(recorder.take_writes(),
              Writes{suite_start(0, 2, 1) +
                     "<testcase classname=\"scan\" name=\"walks\" time=\"0\"/>" + document_end});
}

// element is just the part between the suite's start and the document's end; it is empty where an
// outcome leaves no trace.
struct ElementCase {
    const char* what;
    bool show_output;
    FinishedTest result;
    std::string element;
};

TEST(JunitWriter, WritesOneElementPerOutcome) {
    // A line feed in the output is written as &#xA; between two CDATA sections. The text "]]>"
    // would end a section early, so it is spread over two: the first holds "]]" and the second
    // ">". In attributes, quotes, "<" and "&" are escaped while ">" stays. A missing time is
    // written as 0. A time limit drops the output even when showing it is switched on.
    const std::vector<ElementCase> cases = {
        {"passed, output hidden", false, result(unit_test, TestOutcome::passed(), "x"),
         "<testcase classname=\"scan\" name=\"walks\" time=\"0\"/>"},
        {"passed, output shown", true, result(unit_test, TestOutcome::passed(), "a\nb", 1500ms),
         "<testcase classname=\"scan\" name=\"walks\" time=\"1.5\"><system-out><![CDATA[a]]>&#xA;"
         "<![CDATA[b]]></system-out></testcase>"},
        {"passed, shown but empty", true, result(integration, TestOutcome::passed()),
         "<testcase classname=\"integration\" name=\"roots_overlap\" time=\"0\"/>"},
        {"failed with output", false, result(documentation, TestOutcome::failed(), "]]>"),
         "<testcase classname=\"src/a.cpp\" name=\"walk (line 3)\" time=\"0\"><failure "
         "type=\"assert\"/><system-out><![CDATA[]]]]><![CDATA[>]]></system-out></testcase>"},
        {"failed without output", false, result(top_level, TestOutcome::failed()),
         "<testcase classname=\"toplevel\" name=\"walks &quot;&lt;&amp;>&quot;\" time=\"0\">"
         "<failure type=\"assert\"/></testcase>"},
        {"failed with a message", false,
         result(unit_test, TestOutcome::failed_with_message("said \"no\"\n& <left>"), "", 20ms),
         "<testcase classname=\"scan\" name=\"walks\" time=\"0.02\"><failure message=\"said "
         "&quot;no&quot;&#xA;&amp; &lt;left>\" type=\"assert\"/></testcase>"},
        {"time limit, output dropped", true,
         result(unit_test, TestOutcome::time_limit_exceeded(), "printed", 150ms),
         "<testcase classname=\"scan\" name=\"walks\" time=\"0.15\"><failure "
         "type=\"timeout\"/></testcase>"},
        {"invalid UTF-8 becomes U+FFFD", false, result(unit_test, TestOutcome::failed(), "\xff"),
         "<testcase classname=\"scan\" name=\"walks\" time=\"0\"><failure "
         "type=\"assert\"/><system-out><![CDATA[\xef\xbf\xbd]]></system-out></testcase>"},
        {"ignored: nothing", true, result(unit_test, TestOutcome::ignored(), "x"), ""},
    };
    for (const ElementCase& c : cases) {
        WriteRecorder recorder;
        JunitWriter writer(recorder.output(), c.show_output);
        RunTally tally;
        writer.test_finished(c.result, tally);
        tally.total = 1;
        // One failure is tallied whatever the case's outcome, so the suite's start is the same for
        // all cases and run_finished returns false even where the test passed.
        tally.failed = 1;
        EXPECT_FALSE(writer.run_finished(tally));
        // No declaration is expected, because run_started was not called: the end of the run does
        // not add it.
        EXPECT_EQ(recorder.take_writes(), Writes{suite_start(1, 1, 0) + c.element + document_end})
            << c.what;
    }
}

TEST(JunitWriter, KeepsArrivalOrderAndStartsAfreshAfterTheEnd) {
    WriteRecorder recorder;
    JunitWriter writer(recorder.output(), false);
    RunTally tally;
    // The integration test arrives first and must stay first; results are not sorted or grouped by
    // class.
    writer.test_finished(result(integration, TestOutcome::passed()), tally);
    writer.test_finished(result(unit_test, TestOutcome::passed()), tally);
    tally.total = 2;
    tally.passed = 2;
    writer.run_finished(tally);
    // A second end with an empty tally shows that the first one cleared the collected elements:
    // the suite comes out with zero counts and no test cases.
    writer.run_finished(RunTally{});
    // The outer parentheses keep the macro from taking the comma between the two expected writes
    // as the start of another argument.
    EXPECT_EQ(recorder.take_writes(),
              (Writes{suite_start(0, 2, 0) +
                          "<testcase classname=\"integration\" name=\"roots_overlap\" time=\"0\"/>"
                          "<testcase classname=\"scan\" name=\"walks\" time=\"0\"/>" +
                          document_end,
                      suite_start(0, 0, 0) + document_end}));
}

}  // namespace
}  // namespace harness
