/*
 * Checks the JSON report line by line, without running any tests: hand-made records, results and
 * tallies go straight to a JsonWriter, and a recorder catches what it writes. Each event must make
 * one write that holds one complete line, so most tests call one method of the writer and then
 * take that single write. The expected lines fix the order of the members as well as their values.
 * The listing test instead collects the writes of a whole sequence and compares them together.
 */
#include "report/json_writer.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "write_recorder.hpp"

namespace harness {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

const TestRecord plain{.name = "scan::walks", .kind = TestKind::unit};
const TestRecord ignored_with_reason{
    .name = "needs_network", .ignore = true, .ignore_message = "no \"network\"\there"};
const TestRecord odd_name{.name = "say \"hi\" \\ \x1b"};

// The defaults describe a test that printed nothing and was not timed, so a case spells out just
// what it is about.
FinishedTest result(const TestRecord& record, TestOutcome outcome, std::string output = {},
                    std::optional<std::chrono::nanoseconds> time = std::nullopt) {
    // The result keeps the address of the record, which must therefore outlive it. The records
    // used here live at namespace scope; a temporary would leave the pointer dangling.
    return {0, &record, std::move(outcome), time, std::move(output)};
}

class JsonWriterTest : public testing::Test {
  protected:
    // The single write that one event made.
    std::string only_write() {
        // Call this once after each event. The tests call it repeatedly and expect one write every
        // time, so writes already taken must not come back.
        Lines writes = recorder_.take_writes();
        EXPECT_EQ(writes.size(), 1u);
        // EXPECT_EQ does not end the function, so the empty case needs its own answer: front() on
        // an empty vector is undefined.
        return writes.empty() ? std::string() : writes.front();
    }

    WriteRecorder recorder_;
    // Starts fresh for every test, as googletest builds a new fixture each time. Within one test,
    // changes stay until they are overwritten.
    RunTally tally_;
};

TEST_F(JsonWriterTest, SuiteStartCarriesTheCountAndTheSeed) {
    JsonWriter writer(recorder_.output(), false);
    writer.run_started(3, std::nullopt);
    EXPECT_EQ(only_write(), "{ \"type\": \"suite\", \"event\": \"started\", \"test_count\": 3 }\n");
    // The largest 64-bit seed must appear digit for digit; passing through a double would round
    // it. Without a seed, as in the call before, the member is left out rather than written as
    // null.
    writer.run_started(0, 18446744073709551615u);
    EXPECT_EQ(only_write(),
              "{ \"type\": \"suite\", \"event\": \"started\", \"test_count\": 0, \"shuffle_seed\": "
              "18446744073709551615 }\n");
}

TEST_F(JsonWriterTest, StartAndTimeoutPutTheEventBeforeTheEscapedName) {
    JsonWriter writer(recorder_.output(), false);
    writer.test_started(odd_name);
    EXPECT_EQ(only_write(),
              "{ \"type\": \"test\", \"event\": \"started\", \"name\": \"say \\\"hi\\\" \\\\ "
              "\\u001b\" }\n");
    writer.test_running_long(plain);
    EXPECT_EQ(only_write(),
              "{ \"type\": \"test\", \"event\": \"timeout\", \"name\": \"scan::walks\" }\n");
}

// One result and the line it must produce. show_output is part of the case because the writer
// takes it at construction.
struct FinishedCase {
    const char* what;
    bool show_output;
    FinishedTest result;
    std::string line;
};

TEST_F(JsonWriterTest, ResultLineHasItsMembersInOrder) {
    // Shared beginning of the lines for the plain record. It stops right before the event's value,
    // which each case adds with its own quotes.
    const std::string start = "{ \"type\": \"test\", \"name\": \"scan::walks\", \"event\": ";
    // A passed test shows its output only on request, a failed one regardless, and empty output
    // never yields a "stdout" member. Times are in seconds without trailing zeros: 250ms gives
    // 0.25 and 2s gives 2, and an absent time drops the member. A time limit is told by "reason",
    // where other failures may have a "message".
    const std::vector<FinishedCase> cases = {
        {"passed, output hidden", false, result(plain, TestOutcome::passed(), "said\n"),
         start + "\"ok\" }\n"},
        {"passed, output shown", true, result(plain, TestOutcome::passed(), "said\n"),
         start + "\"ok\", \"stdout\": \"said\\n\" }\n"},
        {"passed, nothing printed", true, result(plain, TestOutcome::passed()),
         start + "\"ok\" }\n"},
        {"failed, output always", false, result(plain, TestOutcome::failed(), "why\n"),
         start + "\"failed\", \"stdout\": \"why\\n\" }\n"},
        {"all three members", false,
         result(plain, TestOutcome::failed_with_message("did not \"fail\"\nat a:1:2"), "out",
                250ms),
         start + "\"failed\", \"exec_time\": 0.25, \"stdout\": \"out\", \"message\": \"did not "
                 "\\\"fail\\\"\\nat a:1:2\" }\n"},
        {"time limit", false, result(plain, TestOutcome::time_limit_exceeded(), "slow", 1500ms),
         start + "\"failed\", \"exec_time\": 1.5, \"stdout\": \"slow\", \"reason\": \"time limit "
                 "exceeded\" }\n"},
        {"time without output", false, result(plain, TestOutcome::passed(), "", 2s),
         start + "\"ok\", \"exec_time\": 2 }\n"},
        {"invalid UTF-8 becomes U+FFFD", false,
         result(plain, TestOutcome::failed(),
                "a\xff"
                "b"),
         start + "\"failed\", \"stdout\": \"a\xef\xbf\xbd"
                 "b\" }\n"},
        {"ignored with its message", false, result(ignored_with_reason, TestOutcome::ignored()),
         "{ \"type\": \"test\", \"name\": \"needs_network\", \"event\": \"ignored\", \"message\": "
         "\"no \\\"network\\\"\\there\" }\n"},
        {"ignored without a message", false, result(plain, TestOutcome::ignored()),
         start + "\"ignored\" }\n"},
    };
    for (const FinishedCase& c : cases) {
        // A new writer per case carries the case's output setting, while all of them share the
        // fixture's recorder.
        JsonWriter writer(recorder_.output(), c.show_output);
        writer.test_finished(c.result, tally_);
        EXPECT_EQ(only_write(), c.line) << c.what;
    }
}

TEST_F(JsonWriterTest, SuiteEndAlwaysHasTheElapsedTime) {
    JsonWriter writer(recorder_.output(), false);
    tally_.total = 9;
    tally_.passed = 5;
    tally_.ignored = 1;
    tally_.filtered_out = 4;
    // Comes out as 2.4126931 seconds: the digits that count are kept and the two trailing zeros
    // go.
    tally_.exec_time = 2412693100ns;
    // The result tells whether the run succeeded. It is true with no failures and turns false
    // below once failed is 3.
    EXPECT_TRUE(writer.run_finished(tally_));
    EXPECT_EQ(
        only_write(),
        "{ \"type\": \"suite\", \"event\": \"ok\", \"passed\": 5, \"failed\": 0, \"ignored\": "
        "1, \"measured\": 0, \"filtered_out\": 4, \"exec_time\": 2.4126931 }\n");
    tally_.failed = 3;
    // Even a zero time is written here, as 0, unlike the time of a single test, which may be
    // missing.
    tally_.exec_time = 0ns;
    EXPECT_FALSE(writer.run_finished(tally_));
    EXPECT_EQ(only_write(),
              "{ \"type\": \"suite\", \"event\": \"failed\", \"passed\": 5, \"failed\": 3, "
              "\"ignored\": 1, \"measured\": 0, \"filtered_out\": 4, \"exec_time\": 0 }\n");
}

TEST_F(JsonWriterTest, ListingWritesOneLinePerRecordAndTheCounts) {
    // The first record sets its whole source position and the second none of it, so the second
    // shows the defaults: an empty path and zeros. Backslashes in the path must come out doubled.
    const std::vector<TestRecord> listed = {
        TestRecord{.name = "first",
                   .source_path = "tests\\scan\\main.cpp",
                   .start_line = 115,
                   .start_col = 4,
                   .end_line = 115,
                   .end_col = 59},
        ignored_with_reason,
    };
    JsonWriter writer(recorder_.output(), false);
    writer.listing_started();
    for (const TestRecord& record : listed) {
        writer.test_listed(record);
    }
    // The closing counts follow from the records passed here: two tests, one of them ignored.
    writer.listing_finished(listed);
    EXPECT_EQ(
        recorder_.take_writes(),
        (Lines{
            "{ \"type\": \"suite\", \"event\": \"discovery\" }\n",
            "{ \"type\": \"test\", \"event\": \"discovered\", \"name\": \"first\", \"ignore\": "
            "false, \"ignore_message\": \"\", \"source_path\": \"tests\\\\scan\\\\main.cpp\", "
            "\"start_line\": 115, \"start_col\": 4, \"end_line\": 115, \"end_col\": 59 }\n",
            "{ \"type\": \"test\", \"event\": \"discovered\", \"name\": \"needs_network\", "
            "\"ignore\": true, \"ignore_message\": \"no \\\"network\\\"\\there\", "
            "\"source_path\": \"\", \"start_line\": 0, \"start_col\": 0, \"end_line\": 0, "
            "\"end_col\": 0 }\n",
            "{ \"type\": \"suite\", \"event\": \"completed\", \"tests\": 2, \"benchmarks\": 0, "
            "\"total\": 2, \"ignored\": 1 }\n",
        }));
}

}  // namespace
}  // namespace harness
