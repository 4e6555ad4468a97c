// The json writer driven by a real concurrent run: the long-running notice becomes a "timeout"
// line, and every event is one write of one line.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "report/report_writer_factory.hpp"
#include "run/run_loop.hpp"
#include "write_recorder.hpp"

namespace harness {
namespace {

using namespace std::chrono_literals;

// Answers every lookup with "not set", so variables of the surrounding process cannot reach the
// writer through this environment and change the expected lines.
class NoVariables final : public Environment {
  public:
    std::optional<std::string> get(std::string_view) const override { return std::nullopt; }
};

void passes() {}
// 600ms is three times the 200ms handed to run_tests below, which leaves room for a slow machine
// to send the notice before this test ends.
void sleeps_past_the_notice() {
    std::this_thread::sleep_for(600ms);
}

TEST(JsonRun, LongRunningTestGetsOneTimeoutLineBeforeItsResult) {
    const std::vector<TestRecord> registry = {
        TestRecord{.name = "slow", .kind = TestKind::unit, .test_fn = sleeps_past_the_notice},
        TestRecord{.name = "quick", .kind = TestKind::unit, .test_fn = passes},
    };
    RunConfig config;
    config.format = "json";
    // Two threads let "quick" start and finish while "slow" still sleeps. With a single thread,
    // "slow" would have to end first and the expected order of lines could not occur.
    config.test_threads = 2;
    WriteRecorder recorder;
    NoVariables environment;
    std::unique_ptr<ReportWriter> writer =
        make_report_writer(WriterSetup{recorder.output(), config, 2, environment});
    EXPECT_TRUE(run_tests(config, registry, *writer, RunSettings{2, 200ms}));

    std::vector<std::string> writes = recorder.take_writes();
    // Stops the test here when nothing was written, since back() on an empty vector is undefined.
    ASSERT_FALSE(writes.empty());
    // The elapsed time differs from run to run, so its digits become T. The last write, the suite
    // line, is the one line expected to carry a time.
    writes.back() = std::regex_replace(writes.back(), std::regex(R"("exec_time": [0-9.]+ )"),
                                       "\"exec_time\": T ");
    EXPECT_EQ(writes,
              (std::vector<std::string>{
                  "{ \"type\": \"suite\", \"event\": \"started\", \"test_count\": 2 }\n",
                  "{ \"type\": \"test\", \"event\": \"started\", \"name\": \"slow\" }\n",
                  "{ \"type\": \"test\", \"event\": \"started\", \"name\": \"quick\" }\n",
                  "{ \"type\": \"test\", \"name\": \"quick\", \"event\": \"ok\" }\n",
                  "{ \"type\": \"test\", \"event\": \"timeout\", \"name\": \"slow\" }\n",
                  "{ \"type\": \"test\", \"name\": \"slow\", \"event\": \"ok\" }\n",
                  "{ \"type\": \"suite\", \"event\": \"ok\", \"passed\": 2, \"failed\": 0, "
                  "\"ignored\": 0, \"measured\": 0, \"filtered_out\": 0, \"exec_time\": T }\n",
              }));
}

}  // namespace
}  // namespace harness
