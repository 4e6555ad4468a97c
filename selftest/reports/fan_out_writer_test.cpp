// Every event of a run reaches every writer behind the fan-out, with its arguments, in the order
// the writers were added.
#include "report/fan_out_writer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace harness {
namespace {

using ::testing::ElementsAre;

// At namespace scope, so the lambdas in the case table can use it without a capture and its
// address stays valid in the finished result.
const TestRecord record{.name = "scan::walks", .kind = TestKind::unit};

// A writer that notes each event it sees in a shared log, as a line with its own name, the event's
// name and its arguments. It derives from the interface without defaults, so that it cannot miss
// an event either.
class EventRecorder final : public ReportWriter {
  public:
    // The log is held by reference and shared by both recorders of a fan-out, which is what makes
    // the order between them visible. It must outlive them.
    EventRecorder(std::vector<std::string>& log, std::string name, bool success)
        : log_(log), name_(std::move(name)), success_(success) {}

    // A missing seed is noted as "none", which keeps it distinct from any number: run_started(0,
    // std::nullopt) gives "run_started 0 seed none".
    void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override {
        note("run_started " + std::to_string(test_count) + " seed " +
             (shuffle_seed ? std::to_string(*shuffle_seed) : "none"));
    }
    void test_started(const TestRecord& started) override {
        note("test_started " + std::string(started.name));
    }
    void test_running_long(const TestRecord& running) override {
        note("test_running_long " + std::string(running.name));
    }
    // Notes parts of both arguments, the result's name and output and the tally's failures, so a
    // fan-out that passed on a different tally would be caught.
    void test_finished(const FinishedTest& result, const RunTally& tally) override {
        note("test_finished " + std::string(result.record->name) + " output " +
             result.captured_output + " failed so far " + std::to_string(tally.failed));
    }
    // Writes the note before returning the verdict it was built with, so the log shows the call
    // even when the verdict is false.
    bool run_finished(const RunTally& tally) override {
        note("run_finished failed " + std::to_string(tally.failed));
        return success_;
    }
    // Has no verdict to give, unlike run_finished; the signal number is noted as received.
    void run_stopped(const RunTally& tally, int signal) override {
        note("run_stopped failed " + std::to_string(tally.failed) + " by " +
             std::to_string(signal));
    }

  private:
    // The name in front tells the recorders apart, as in "format: run_finished failed 2".
    void note(const std::string& event) { log_.push_back(name_ + ": " + event); }

    std::vector<std::string>& log_;
    std::string name_;
    bool success_;
};

// Leaves the other members at their defaults, since the failures are the only part of a tally that
// the recorder notes.
RunTally tally_with_failures(std::size_t failed) {
    RunTally tally;
    tally.failed = failed;
    return tally;
}

// The event is sent through the interface, so the same case could drive any writer. The noted text
// leaves out the recorder's name, which the test adds for each of the two.
struct EventCase {
    const char* event;
    std::function<void(ReportWriter&)> send;
    std::string noted;
};

// The rows use differing arguments, such as 3 with 42 or one failure against two, so that a
// mixed-up or dropped argument changes the noted line.
TEST(FanOutWriter, EveryEventReachesEveryWriterInTheOrderTheyWereAdded) {
    const std::vector<EventCase> cases = {
        {"run_started", [](ReportWriter& writer) { writer.run_started(3, 42); },
         "run_started 3 seed 42"},
        {"run_started without a seed",
         [](ReportWriter& writer) { writer.run_started(0, std::nullopt); },
         "run_started 0 seed none"},
        {"test_started", [](ReportWriter& writer) { writer.test_started(record); },
         "test_started scan::walks"},
        {"test_running_long", [](ReportWriter& writer) { writer.test_running_long(record); },
         "test_running_long scan::walks"},
        {"test_finished",
         [](ReportWriter& writer) {
             // The test index is 0 and there is no time; neither is noted, so neither is checked
             // here.
             writer.test_finished({0, &record, TestOutcome::failed(), std::nullopt, "printed"},
                                  tally_with_failures(1));
         },
         "test_finished scan::walks output printed failed so far 1"},
        {"run_finished",
         [](ReportWriter& writer) {
             // The verdict is dropped on purpose in this row; the next test is about it.
             static_cast<void>(writer.run_finished(tally_with_failures(2)));
         },
         "run_finished failed 2"},
        {"run_stopped",
         [](ReportWriter& writer) { writer.run_stopped(tally_with_failures(1), SIGTERM); },
         "run_stopped failed 1 by " + std::to_string(SIGTERM)},
    };
    for (const EventCase& c : cases) {
        // A fresh log for each case, declared before the fan-out so that it is destroyed after the
        // recorders that refer to it.
        std::vector<std::string> log;
        FanOutWriter fan_out;
        fan_out.add(std::make_unique<EventRecorder>(log, "log file", true));
        fan_out.add(std::make_unique<EventRecorder>(log, "format", true));
        c.send(fan_out);
        // ElementsAre demands exactly these two lines in this order, so a repeated, missing or
        // swapped delivery fails.
        EXPECT_THAT(log, ElementsAre("log file: " + c.noted, "format: " + c.noted)) << c.event;
    }
}

// Looks at two things for each row: the combined verdict and the calls that were made to reach it.
TEST(FanOutWriter, RunFinishedIsASuccessOnlyWhenEveryWriterSaysSoAndReachesThemAll) {
    struct SuccessCase {
        bool first;
        bool second;
        bool success;
    };
    // The row with a failing first writer catches a short-circuit that would skip the second; the
    // row with a failing second writer catches a verdict taken from the first alone.
    for (const SuccessCase& c : {SuccessCase{true, true, true}, SuccessCase{false, true, false},
                                 SuccessCase{true, false, false}}) {
        std::vector<std::string> log;
        FanOutWriter fan_out;
        fan_out.add(std::make_unique<EventRecorder>(log, "first", c.first));
        fan_out.add(std::make_unique<EventRecorder>(log, "second", c.second));
        EXPECT_EQ(fan_out.run_finished(RunTally{}), c.success) << c.first << c.second;
        // The same two lines are expected whatever the verdicts were.
        EXPECT_THAT(log,
                    ElementsAre("first: run_finished failed 0", "second: run_finished failed 0"))
            << c.first << c.second;
    }
}

}  // namespace
}  // namespace harness
