// The junit report of whole runs of the fixture suite, compared byte for byte (times, thread
// numbers and source positions masked), with every document checked by xmllint against the JUnit
// schema.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <thread>

#include "fixture_run.hpp"
#include "paced_child.hpp"
#include "process_state.hpp"
#include "report_checks.hpp"
#include "temporary_folder.hpp"

namespace selftest {
namespace {

// Runs the fixture suite in junit format, one test at a time, and checks the document it wrote.
ChildResult junit_run(std::vector<std::string> arguments) {
    // The options go in front of the caller's own, into a copy that belongs to this call. One test
    // thread keeps the test cases in one order, without which the byte comparisons could not hold.
    arguments.insert(arguments.begin(),
                     {"-Z", "unstable-options", "--format", "junit", "--test-threads", "1"});
    ChildResult run = run_fixture_suite(arguments, {{"TEST_ALLOW_UNSTABLE", "1"}});
    expect_valid_junit(run.out);
    return run;
}

// Thread numbers, source positions of failure reports and measured times (any but "0") masked.
std::string masked(std::string text) {
    static const std::regex position(R"(fixture_tests\.cpp:\d+:\d+:)");
    // The lookahead leaves out exactly time="0": time="0.151" becomes time="T", while time="0"
    // stays, so an expected document also tells whether a test was timed at all.
    static const std::regex measured_time(R"(time="(?!0")[0-9.]+")");
    text = std::regex_replace(normalized(std::move(text)), position, "fixture_tests.cpp:L:C:");
    return std::regex_replace(text, measured_time, "time=\"T\"");
}

const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
const std::string document_end = "<system-out/><system-err/></testsuite></testsuites>\n";

// The order is failures, tests, skipped, and a swap would compile: suite_start(3, 4, 0) gives
// failures="3" tests="4" skipped="0". The blank before ">" is part of the bytes compared.
std::string suite_start(int failures, int tests, int skipped) {
    return declaration +
           R"(<testsuites><testsuite name="test" package="test" id="0" errors="0" failures=")" +
           std::to_string(failures) + R"(" tests=")" + std::to_string(tests) + R"(" skipped=")" +
           std::to_string(skipped) + R"(" >)";
}

// The ignored test is one of the 4 tests and the 1 skipped but gets no element, so four names give
// three test cases. Their order is that of the full names, not that of the arguments.
TEST(JunitReport, PassingRunListsEachTestCaseWithTimeZero) {
    ChildResult run = junit_run({"--exact", "passes", "integration_passes", "ignored_with_message",
                                 "doc_example_that_only_compiles"});
    EXPECT_EQ(
        run.out,
        suite_start(0, 4, 1) +
            R"(<testcase classname="toplevel" name="doc_example_that_only_compiles" time="0"/>)"
            R"(<testcase classname="integration" name="integration_passes" time="0"/>)"
            R"(<testcase classname="toplevel" name="passes" time="0"/>)" +
            document_end);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// The passing prints::to_both_streams writes output too, but without --show-output its element
// stays empty. A name such as fails::fail_test is split into the class "fails" and the name
// "fail_test".
TEST(JunitReport, FailingRunHasFailureElementsAndTheFailedTestsOutput) {
    ChildResult run = junit_run({"--exact", "prints::to_both_streams", "fails::fail_test",
                                 "should_fail::with_text_but_message_differs",
                                 "prints::invalid_utf8_then_fails"});
    // A line feed of the output stands as &#xA; between CDATA sections: output that begins or ends
    // with one has an empty section there, and two in a row have none between them. Invalid bytes
    // read as U+FFFD, in UTF-8 EF BF BD. The literal is split after the first of these because the
    // "b" that follows would otherwise count as another hexadecimal digit of \xbd.
    EXPECT_EQ(
        masked(run.out),
        suite_start(3, 4, 0) +
            R"(<testcase classname="fails" name="fail_test" time="0"><failure type="assert"/>)"
            R"(<system-out><![CDATA[]]>&#xA;<![CDATA[thread 'fails::fail_test' (N) failed at selftest/fixture_suite/fixture_tests.cpp:L:C:]]>&#xA;)"
            R"(<![CDATA[gave up after 3 tries]]>&#xA;<![CDATA[note: run with `BACKTRACE=1` environment variable to display a backtrace]]>&#xA;<![CDATA[]]></system-out></testcase>)"
            R"(<testcase classname="prints" name="invalid_utf8_then_fails" time="0"><failure type="assert"/>)"
            "<system-out><![CDATA[bytes a\xef\xbf\xbd"
            "b and \xef\xbf\xbd cut short]]>&#xA;&#xA;"
            R"(<![CDATA[thread 'prints::invalid_utf8_then_fails' (N) failed at selftest/fixture_suite/fixture_tests.cpp:L:C:]]>&#xA;)"
            R"(<![CDATA[after invalid UTF-8]]>&#xA;<![CDATA[]]></system-out></testcase>)"
            R"(<testcase classname="prints" name="to_both_streams" time="0"/>)"
            R"(<testcase classname="should_fail" name="with_text_but_message_differs" time="0">)"
            R"(<failure message="failure message did not contain the expected text&#xA;    failure message: &quot;permission denied&quot;&#xA; expected substring: &quot;disk full&quot;" type="assert"/>)"
            R"(<system-out><![CDATA[]]>&#xA;<![CDATA[thread 'should_fail::with_text_but_message_differs' (N) failed at selftest/fixture_suite/fixture_tests.cpp:L:C:]]>&#xA;)"
            R"(<![CDATA[permission denied]]>&#xA;<![CDATA[]]></system-out></testcase>)" +
            document_end);
    // Read back through a parser, the message has its line feeds again: in an attribute they must
    // be written as &#xA;, since XML turns a bare line feed there into a space.
    EXPECT_EQ(
        xpath_string(run.out, "//testcase[@name='with_text_but_message_differs']/failure/@message"),
        "failure message did not contain the expected text\n"
        "    failure message: \"permission denied\"\n"
        " expected substring: \"disk full\"");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 101);
}

// The test "passes" writes nothing, so it has no system-out even with this option. The lines of
// both streams share one element.
TEST(JunitReport, ShowOutputAddsTheOutputOfPassedTests) {
    ChildResult run = junit_run({"--show-output", "--exact", "prints::to_both_streams", "passes"});
    EXPECT_EQ(run.out,
              suite_start(0, 2, 0) +
                  R"(<testcase classname="toplevel" name="passes" time="0"/>)"
                  R"(<testcase classname="prints" name="to_both_streams" time="0"><system-out>)"
                  R"(<![CDATA[to standard output]]>&#xA;<![CDATA[to standard error]]>&#xA;)"
                  R"(<![CDATA[and back]]>&#xA;<![CDATA[]]></system-out></testcase>)" +
                  document_end);
    EXPECT_EQ(run.status, 0);
}

TEST(JunitReport, EnsureTimeGivesATimeoutFailureWithoutOutput) {
    ChildResult run =
        junit_run({"--ensure-time", "--exact", "sleeps_past_the_unit_thresholds", "passes"});
    EXPECT_EQ(
        masked(run.out),
        suite_start(1, 2, 0) +
            R"(<testcase classname="toplevel" name="passes" time="T"/>)"
            R"(<testcase classname="toplevel" name="sleeps_past_the_unit_thresholds" time="T">)"
            R"(<failure type="timeout"/></testcase>)" +
            document_end);
    // The mask hides the number, so the lower bound is checked on the document as it was written.
    EXPECT_GE(std::stod(xpath_string(run.out,
                                     "//testcase[@name='sleeps_past_the_unit_thresholds']/@time")),
              0.15);
    EXPECT_EQ(run.status, 101);
}

TEST(JunitReport, BenchWithoutTestCountsEveryTestSkippedAndListsNone) {
    ChildResult run = junit_run({"--bench", "--exact", "passes", "fails::fail_test"});
    EXPECT_EQ(run.out, suite_start(0, 2, 2) + document_end);
    EXPECT_EQ(run.status, 0);
}

TEST(JunitReport, ZeroSelectedTestsGiveAnEmptyTestSuite) {
    ChildResult run = junit_run({"no test has this name"});
    EXPECT_EQ(run.out, suite_start(0, 0, 0) + document_end);
    EXPECT_EQ(run.status, 0);
}

TEST(JunitReport, MarkupInNamesAndOutputStaysOnOneLineAndReadsBackUnchanged) {
    const std::string name = "escaping::prints \"markup\" <&> \\ text";
    ChildResult run = junit_run({"--show-output", "--exact", name});
    // In the attribute, quotes, "<" and "&" are escaped while ">" and the backslash stay. In
    // CDATA, "]]>" would end the section early, so one section ends after "]]" and the next begins
    // with ">"; "<?" is cut in two the same way. The tab has its own literal because a raw string
    // would keep "\t" as two characters.
    EXPECT_EQ(
        run.out,
        suite_start(0, 1, 0) +
            R"(<testcase classname="escaping" name="prints &quot;markup&quot; &lt;&amp;> \ text" time="0">)"
            R"(<system-out><![CDATA[quote " backslash \ tab)"
            "\t"
            R"(end]]>&#xA;)"
            R"(<![CDATA[markup ]]]]><![CDATA[> and <]]><![CDATA[?pi?> & <tag>]]>&#xA;&#xA;)"
            "<![CDATA[non-ASCII: \xc3\xa9 \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac]]>"
            "</system-out></testcase>" +
            document_end);
    EXPECT_EQ(xpath_string(run.out, "//testcase/@name"), "prints \"markup\" <&> \\ text");
    EXPECT_EQ(xpath_string(run.out, "//testcase/system-out"),
              "quote \" backslash \\ tab\tend\nmarkup ]]> and <?pi?> & <tag>\n\n"
              "non-ASCII: \xc3\xa9 \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac");
    EXPECT_EQ(run.status, 0);
}

TEST(JunitReport, ControlBytesInOutputBecomeReplacementCharactersSoTheDocumentStaysXml) {
    ChildResult run = junit_run({"--show-output", "--exact", "escaping::prints_control_bytes"});
    // Characters that XML 1.0 forbids, such as escape and null, come back as U+FFFD. Delete is
    // allowed and stays, and the return reads back as a line feed because parsers hand line ends
    // over so.
    EXPECT_EQ(xpath_string(run.out, "//testcase/system-out"),
              "escape \xEF\xBF\xBD[1mbold\xEF\xBF\xBD[0m bell \xEF\xBF\xBD delete \x7f backspace "
              "\xEF\xBF\xBD form feed \xEF\xBF\xBD return \n unit separator \xEF\xBF\xBD null "
              "\xEF\xBF\xBD end\n");
    EXPECT_EQ(run.status, 0);
}

TEST(JunitReport, ListingUsesThePrettyForm) {
    // junit_run would not do here: a listing is plain text, which its document check would reject.
    ChildResult run = run_fixture_suite({"-Z", "unstable-options", "--format", "junit", "--list",
                                         "--exact", "passes", "fails::fail_test"},
                                        {{"TEST_ALLOW_UNSTABLE", "1"}});
    EXPECT_EQ(run.out, "fails::fail_test: test\npasses: test\n\n2 tests, 0 benchmarks\n");
    EXPECT_EQ(run.status, 0);
}

// The document of a run of `tests` tests stopped by SIG`name` after the test cases `cases`.
std::string stopped_document(int tests, const std::string& cases, const std::string& name) {
    // The tests count is the number selected, not finished: stopped_document(2, passes_case,
    // "TERM") says tests="2" around one test case. Failures and skipped are fixed at 0, so it fits
    // only runs without either.
    return suite_start(0, tests, 0) + cases + "<system-out/><system-err>run stopped by SIG" + name +
           "</system-err></testsuite></testsuites>\n";
}

const std::string passes_case = R"(<testcase classname="toplevel" name="passes" time="0"/>)";

// The first value is the signal's name without "SIG", handed to the fixture and looked for in the
// document; the second is the number the run must end with.
class JunitStoppedRun : public testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(JunitStoppedRun, EndsTheDocumentAndTheTestsChildren) {
    const auto& [name, signal] = GetParam();
    TemporaryFolder folder;
    const std::string id_file = folder.path() / "child-id";
    ChildResult run =
        run_fixture_suite({"-Z", "unstable-options", "--format", "junit", "--test-threads", "1",
                           "--include-ignored", "--exact", "passes", "stops_its_own_run"},
                          {{"TEST_ALLOW_UNSTABLE", "1"},
                           {"FIXTURE_STOP_SIGNAL", name},
                           {"FIXTURE_CHILD_ID_FILE", id_file}});
    EXPECT_EQ(run.out, stopped_document(2, passes_case, name));
    expect_valid_junit(run.out);
    EXPECT_EQ(run.signal, signal);
    std::string child_id;
    std::ifstream(id_file) >> child_id;
    // An empty id must stop the test here: ends_soon would then read /proc//stat, the system's own
    // statistics, find no ")" in its first line and answer true.
    ASSERT_FALSE(child_id.empty());
    EXPECT_TRUE(ends_soon(child_id)) << "the test's child " << child_id << " runs on";
}

INSTANTIATE_TEST_SUITE_P(Signals, JunitStoppedRun,
                         testing::Values(std::pair{"INT", SIGINT}, std::pair{"TERM", SIGTERM}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST(JunitStoppedRunWithALogFile, EndsTheDocumentAndTheLog) {
    TemporaryFolder folder;
    const std::string log_path = folder.path() / "log.txt";
    ChildResult run = run_fixture_suite(
        {"-Z", "unstable-options", "--format", "junit", "--test-threads", "1", "--logfile",
         log_path, "--include-ignored", "--exact", "passes", "stops_its_own_run"},
        {{"TEST_ALLOW_UNSTABLE", "1"},
         {"FIXTURE_STOP_SIGNAL", "TERM"},
         {"FIXTURE_CHILD_ID_FILE", folder.path() / "child-id"}});
    // The warning ends without a line feed and shares standard output with the document, so this
    // output is not passed to expect_valid_junit.
    EXPECT_EQ(run.out,
              "warning: `--logfile` is deprecated" + stopped_document(2, passes_case, "TERM"));
    EXPECT_EQ(run.signal, SIGTERM);
    std::ifstream file(log_path);
    // Without the extra parentheses the line would declare a function.
    std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The test that was cut off has no line in the log.
    EXPECT_EQ(log, "ok passes\n");
}

// ASAN_OPTIONS as set, with the check that the sanitizer's runtime is loaded first turned off:
// the preloaded library comes before it.
std::string sanitizer_options_for_preloading() {
    const char* set = std::getenv("ASAN_OPTIONS");
    return (set ? std::string(set) + ":" : std::string()) + "verify_asan_link_order=0";
}

TEST(JunitStoppedRun, AStopWhileTheStopHandlingIsInstalledEndsTheDocument) {
    ChildResult run =
        run_fixture_suite({"-Z", "unstable-options", "--format", "junit", "no test has this name"},
                          {{"TEST_ALLOW_UNSTABLE", "1"},
                           {"LD_PRELOAD", STOP_IN_FIRST_PIPE_PATH},
                           {"ASAN_OPTIONS", sanitizer_options_for_preloading()}});
    // No test is selected, and still the empty suite ends with the text of a stopped run rather
    // than with document_end.
    EXPECT_EQ(run.out, stopped_document(0, "", "TERM"));
    expect_valid_junit(run.out);
    EXPECT_EQ(run.signal, SIGTERM);
}

TEST(JunitStoppedRun, AStopWhileTheLastOfTheDocumentIsWrittenEndsTheProcessAfterIt) {
    const std::vector<std::string> arguments = {
        "-Z",      "unstable-options", "--format", "junit", "--test-threads", "1", "--show-output",
        "--exact", "prints::megabytes"};
    const std::map<std::string, std::optional<std::string>> unstable = {
        {"TEST_ALLOW_UNSTABLE", "1"}};
    ChildResult ordinary = run_fixture_suite(arguments, unstable);
    ASSERT_EQ(ordinary.status, 0);
    PacedChild child(fixture_suite(arguments, unstable));
    // The document's body is one write after the last result has been taken, of megabytes that
    // the pipe cannot hold: the run waits in that write until this test reads on.
    ASSERT_TRUE(child.read_until("<testsuites>"));
    // read_until may have taken more than the text it looked for, but by less than one read of
    // 65536 bytes, so most of the megabytes are still to be written.
    ASSERT_EQ(::kill(child.id(), SIGTERM), 0);
    ChildResult stopped = child.finish();
    // EXPECT_EQ would print megabytes on a mismatch, so only the sizes are shown.
    EXPECT_TRUE(stopped.out == ordinary.out)
        << "a document of " << stopped.out.size() << " bytes, not " << ordinary.out.size();
    // The document is the ordinary one, without a word of the stop, and yet the process ends by
    // the signal instead of with status 0.
    EXPECT_EQ(stopped.status, std::nullopt);
    EXPECT_EQ(stopped.signal, SIGTERM);
}

}  // namespace
}  // namespace selftest
