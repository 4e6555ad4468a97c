// The json report of whole runs of the fixture suite, compared line for line (times and thread
// numbers masked), with every line also read back by Python's json module.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "fixture_run.hpp"
#include "report_checks.hpp"

namespace selftest {
namespace {

// Runs the fixture suite in json format, one test at a time, and checks that a JSON parser other
// than ours reads every line it printed.
ChildResult json_run(std::vector<std::string> arguments) {
    // One thread makes the tests run one after another, so each start line is directly followed by
    // its result line and the whole output can be compared as one text.
    arguments.insert(arguments.begin(),
                     {"-Z", "unstable-options", "--format", "json", "--test-threads", "1"});
    ChildResult run = run_fixture_suite(arguments, {{"TEST_ALLOW_UNSTABLE", "1"}});
    // Each line ends in a newline, so the number of newlines must equal the number of parsed
    // objects. This is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_EQ(parsed_json_lines(run.out).size(),
              static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\n')));
    return run;
}

// normalized(), and the source positions of failure reports masked: they belong to the fixture.
std::string masked(std::string text) {
    // Only the line and column go. The folder in front of the file name stays in the text and is
    // still compared.
    static const std::regex position(R"(fixture_tests\.cpp:\d+:\d+:)");
    return std::regex_replace(normalized(std::move(text)), position, "fixture_tests.cpp:L:C:");
}

// Builds the closing suite line. Its exec_time is already T, so it matches only text that went
// through masked(). selected is the number of tests the filters let through, which in these tests
// equals passed + failed + ignored; filtered_out() subtracts it from the registry size.
std::string suite_end(const char* result, int passed, int failed, int ignored,
                      std::size_t selected) {
    return std::string(R"({ "type": "suite", "event": ")") + result + R"(", "passed": )" +
           std::to_string(passed) + R"(, "failed": )" + std::to_string(failed) +
           R"(, "ignored": )" + std::to_string(ignored) + R"(, "measured": 0, "filtered_out": )" +
           filtered_out(selected) + R"(, "exec_time": T })" + "\n";
}

// The names are passed in another order than the one expected: the report is sorted by name. An
// ignored test still gets a start line, and its result line has a message key only if a reason was
// given.
TEST(JsonReport, PassingRunHasStartAndResultLinesAndTheSuiteLines) {
    ChildResult run = json_run({"--exact", "passes", "integration_passes", "ignored_with_message",
                                "ignored_without_message"});
    EXPECT_EQ(masked(run.out),
              R"({ "type": "suite", "event": "started", "test_count": 4 }
{ "type": "test", "event": "started", "name": "ignored_with_message" }
{ "type": "test", "name": "ignored_with_message", "event": "ignored", "message": "needs a network" }
{ "type": "test", "event": "started", "name": "ignored_without_message" }
{ "type": "test", "name": "ignored_without_message", "event": "ignored" }
{ "type": "test", "event": "started", "name": "integration_passes" }
{ "type": "test", "name": "integration_passes", "event": "ok" }
{ "type": "test", "event": "started", "name": "passes" }
{ "type": "test", "name": "passes", "event": "ok" }
)" + suite_end("ok", 2, 0, 2, 4));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// prints::to_both_streams writes output but passes, so its result line has no stdout key. The
// other three fail in different ways: a plain failure, a failure after invalid bytes, and a
// should-fail test whose message does not match.
TEST(JsonReport, FailingRunCarriesOutputAndMessagesOfFailedTestsOnly) {
    ChildResult run =
        json_run({"--exact", "prints::to_both_streams", "fails::fail_test",
                  "should_fail::with_text_but_message_differs", "prints::invalid_utf8_then_fails"});
    // Each invalid sequence is expected as U+FFFD, the bytes ef bf bd. They stand in ordinary
    // literals between the raw ones because a raw string would keep \xef as four characters. Only
    // the first failure report carries the BACKTRACE note, so the expected text depends on which
    // failing test runs first.
    EXPECT_EQ(
        masked(run.out),
        R"({ "type": "suite", "event": "started", "test_count": 4 }
{ "type": "test", "event": "started", "name": "fails::fail_test" }
{ "type": "test", "name": "fails::fail_test", "event": "failed", "stdout": "\nthread 'fails::fail_test' (N) failed at selftest/fixture_suite/fixture_tests.cpp:L:C:\ngave up after 3 tries\nnote: run with `BACKTRACE=1` environment variable to display a backtrace\n" }
{ "type": "test", "event": "started", "name": "prints::invalid_utf8_then_fails" }
{ "type": "test", "name": "prints::invalid_utf8_then_fails", "event": "failed", "stdout": "bytes a)"
        "\xef\xbf\xbd"
        R"(b and )"
        "\xef\xbf\xbd"
        R"( cut short\n\nthread 'prints::invalid_utf8_then_fails' (N) failed at selftest/fixture_suite/fixture_tests.cpp:L:C:\nafter invalid UTF-8\n" }
{ "type": "test", "event": "started", "name": "prints::to_both_streams" }
{ "type": "test", "name": "prints::to_both_streams", "event": "ok" }
{ "type": "test", "event": "started", "name": "should_fail::with_text_but_message_differs" }
{ "type": "test", "name": "should_fail::with_text_but_message_differs", "event": "failed", "stdout": "\nthread 'should_fail::with_text_but_message_differs' (N) failed at selftest/fixture_suite/fixture_tests.cpp:L:C:\npermission denied\n", "message": "failure message did not contain the expected text\n    failure message: \"permission denied\"\n expected substring: \"disk full\"" }
)" + suite_end("failed", 1, 3, 0, 4));
    const std::vector<JsonObject> lines = parsed_json_lines(run.out);
    // One start line, two lines for each of the 4 tests and one end line make 10. The ASSERT
    // guards the indexing below: the fourth test's result is at 2 * 4 = 8.
    ASSERT_EQ(lines.size(), 10u);
    // The comparison above checks the escaped spelling; this one checks that a parser gets the
    // real newlines and quotes back.
    EXPECT_EQ(member(lines[8], "message"),
              "failure message did not contain the expected text\n"
              "    failure message: \"permission denied\"\n"
              " expected substring: \"disk full\"");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 101);
}

// passes prints nothing and so gets no stdout key even with --show-output. Both streams of the
// other test arrive in the single stdout member, in the order they were written.
TEST(JsonReport, ShowOutputAddsTheOutputOfPassedTests) {
    ChildResult run = json_run({"--show-output", "--exact", "prints::to_both_streams", "passes"});
    EXPECT_EQ(masked(run.out),
              R"({ "type": "suite", "event": "started", "test_count": 2 }
{ "type": "test", "event": "started", "name": "passes" }
{ "type": "test", "name": "passes", "event": "ok" }
{ "type": "test", "event": "started", "name": "prints::to_both_streams" }
{ "type": "test", "name": "prints::to_both_streams", "event": "ok", "stdout": "to standard output\nto standard error\nand back\n" }
)" + suite_end("ok", 2, 0, 0, 2));
    EXPECT_EQ(run.status, 0);
}

// With --ensure-time the result lines carry exec_time, also for a test within its limits. A test
// over the limit counts as failed, gets a reason instead of a message, and turns the exit status
// into 101.
TEST(JsonReport, EnsureTimeFailsATestOverItsCriticalThreshold) {
    ChildResult run =
        json_run({"--ensure-time", "--exact", "sleeps_past_the_unit_thresholds", "passes"});
    EXPECT_EQ(masked(run.out),
              R"({ "type": "suite", "event": "started", "test_count": 2 }
{ "type": "test", "event": "started", "name": "passes" }
{ "type": "test", "name": "passes", "event": "ok", "exec_time": T }
{ "type": "test", "event": "started", "name": "sleeps_past_the_unit_thresholds" }
{ "type": "test", "name": "sleeps_past_the_unit_thresholds", "event": "failed", "exec_time": T, "reason": "time limit exceeded" }
)" + suite_end("failed", 1, 1, 0, 2));
    const std::vector<JsonObject> lines = parsed_json_lines(run.out);
    ASSERT_EQ(lines.size(), 6u);
    // The members are type, name, event, exec_time, so index 3 is the time of the second test's
    // result line. It is read from the unmasked output, as the comparison above sees only T.
    EXPECT_EQ(lines[4][3].key, "exec_time");
    // Only a lower bound is checked, since a busy machine can stretch a sleep but not shorten it.
    EXPECT_GE(std::stod(lines[4][3].value), 0.15);
    EXPECT_EQ(run.status, 101);
}

// fails::fail_test is selected on purpose: if --bench ran it, the suite would end with "failed"
// and status 101.
TEST(JsonReport, BenchWithoutTestReportsEveryTestIgnored) {
    ChildResult run = json_run({"--bench", "--exact", "passes", "fails::fail_test"});
    EXPECT_EQ(masked(run.out),
              R"({ "type": "suite", "event": "started", "test_count": 2 }
{ "type": "test", "event": "started", "name": "fails::fail_test" }
{ "type": "test", "name": "fails::fail_test", "event": "ignored" }
{ "type": "test", "event": "started", "name": "passes" }
{ "type": "test", "name": "passes", "event": "ignored" }
)" + suite_end("ok", 0, 0, 2, 2));
    EXPECT_EQ(run.status, 0);
}

// A filter that matches nothing is a successful run, not an error. filtered_out(0) then expects
// the whole registry to be counted as filtered out.
TEST(JsonReport, ZeroSelectedTestsGiveTheTwoSuiteLines) {
    ChildResult run = json_run({"no test has this name"});
    EXPECT_EQ(masked(run.out),
              "{ \"type\": \"suite\", \"event\": \"started\", \"test_count\": 0 }\n" +
                  suite_end("ok", 0, 0, 0, 0));
    const std::vector<JsonObject> lines = parsed_json_lines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].back().key, "exec_time");
    // A time may be printed with or without a fraction, so either number type is accepted, but a
    // string is not.
    EXPECT_THAT(lines[1].back().type, testing::AnyOf('i', 'f'));
    EXPECT_EQ(run.status, 0);
}

TEST(JsonReport, ShuffleSeedJoinsTheStartLine) {
    ChildResult run = json_run({"--shuffle-seed", "5", "--exact", "passes"});
    // Only the first line matters here, so the rest is left uncompared. With a single test
    // selected, shuffling cannot change the order anyway.
    EXPECT_THAT(run.out, testing::StartsWith("{ \"type\": \"suite\", \"event\": \"started\", "
                                             "\"test_count\": 1, \"shuffle_seed\": 5 }\n"));
    EXPECT_EQ(run.status, 0);
}

TEST(JsonReport, SpecialCharactersInNamesAndOutputAreEscaped) {
    // Without --exact the argument matches part of a name, so it selects both escaping tests.
    ChildResult run = json_run({"--show-output", "escaping::"});
    const std::string markup_name = R"(escaping::prints \"markup\" <&> \\ text)";
    EXPECT_EQ(
        masked(run.out),
        R"({ "type": "suite", "event": "started", "test_count": 2 }
{ "type": "test", "event": "started", "name": ")" +
            markup_name + R"(" }
{ "type": "test", "name": ")" +
            markup_name +
            R"(", "event": "ok", "stdout": "quote \" backslash \\ tab\tend\nmarkup ]]> and <?pi?> & <tag>\n\nnon-ASCII: )"
            "\xc3\xa9 \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac"
            R"(" }
{ "type": "test", "event": "started", "name": "escaping::prints_control_bytes" }
{ "type": "test", "name": "escaping::prints_control_bytes", "event": "ok", "stdout": "escape \u001b[1mbold\u001b[0m bell \u0007 delete \u007f backspace \b form feed \f return \r unit separator \u001f null \u0000 end\n" }
)" + suite_end("ok", 2, 0, 0, 2));

    using namespace std::string_literals;
    const std::vector<JsonObject> lines = parsed_json_lines(run.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(member(lines[2], "name"), "escaping::prints \"markup\" <&> \\ text");
    EXPECT_EQ(member(lines[2], "stdout"),
              "quote \" backslash \\ tab\tend\nmarkup ]]> and <?pi?> & <tag>\n\n"
              "non-ASCII: \xc3\xa9 \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac");
    // The s suffix makes a std::string of the full literal length. As a plain C string the
    // expected text would stop at the \0 and lose " end\n".
    EXPECT_EQ(member(lines[4], "stdout"),
              "escape \x1b[1mbold\x1b[0m bell \x07 delete \x7f backspace \b form feed \f "
              "return \r unit separator \x1f null \0 end\n"s);
}

TEST(JsonReport, ListingWritesTheDiscoveryLines) {
    ChildResult run = json_run(
        {"--list", "--exact", "doc_example_that_must_not_compile", "ignored_with_message"});
    // A listing holds no times or thread numbers, so the output is compared unmasked. A test
    // without a known position is listed with an empty path and zeros. The doubled backslashes are
    // JSON escapes, kept as they are by the raw string.
    EXPECT_EQ(run.out,
              R"({ "type": "suite", "event": "discovery" }
{ "type": "test", "event": "discovered", "name": "doc_example_that_must_not_compile", "ignore": false, "ignore_message": "", "source_path": "selftest\\fixture_suite\\fixture_tests.cpp", "start_line": 1, "start_col": 1, "end_line": 1, "end_col": 34 }
{ "type": "test", "event": "discovered", "name": "ignored_with_message", "ignore": true, "ignore_message": "needs a network", "source_path": "", "start_line": 0, "start_col": 0, "end_line": 0, "end_col": 0 }
{ "type": "suite", "event": "completed", "tests": 2, "benchmarks": 0, "total": 2, "ignored": 1 }
)");
    const std::vector<JsonObject> lines = parsed_json_lines(run.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(member(lines[1], "source_path"), "selftest\\fixture_suite\\fixture_tests.cpp");
    // Index 3 follows type, event and name. Comparing the whole member also checks its type, so
    // "true" as a quoted string would not pass.
    EXPECT_EQ(lines[2][3], (JsonMember{"ignore", 'b', "true"}));
    EXPECT_EQ(run.status, 0);
}

}  // namespace
}  // namespace selftest
