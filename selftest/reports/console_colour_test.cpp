// The console report coloured through console text attributes: plain text goes out first, then
// each coloured word between an attribute change and the reset.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "report/pretty_writer.hpp"
#include "report/terse_writer.hpp"
#include "write_recorder.hpp"

namespace harness {
namespace {

using Writes = std::vector<std::string>;

// Attributes that mark each change in the report itself, so the writes show where it happens.
class MarkingAttributes final : public ConsoleAttributes {
  public:
    // Keeps a reference, so the output must outlive this object; in the tests the recorder is
    // declared before the writer and so is destroyed after it.
    explicit MarkingAttributes(Output& out) : out_(out) {}
    void show_colour(int colour_number) override {
        // Goes to the same output as the report, so each marker lands in the recorded writes
        // exactly where the attributes would change.
        out_.write("[colour " + std::to_string(colour_number) + "]");
    }
    void restore_saved() override { out_.write("[reset]"); }

  private:
    Output& out_;
};

// Leaves the first member empty and supplies only the attributes, so the expected writes hold
// markers around the words and no other colour codes.
ReportColour marked(Output& out) {
    return ReportColour{std::nullopt, std::make_unique<MarkingAttributes>(out)};
}

// Has static storage because the results below keep its address.
const TestRecord walks{.name = "walks", .kind = TestKind::unit};

// Without a time, the result carries none, as in the terse test.
FinishedTest result(TestOutcome outcome,
                    std::optional<std::chrono::nanoseconds> time = std::nullopt) {
    return {0, &walks, std::move(outcome), time, {}};
}

// take_writes empties the recorder, so the second expectation sees the summary alone.
TEST(ConsoleAttributeColour, ChangesTheAttributesAroundEachColouredWord) {
    WriteRecorder recorder;
    PrettyWriter writer(recorder.output(), marked(recorder.output()), 2, false, TimeOptions{});
    RunTally tally;
    // The 150 ms show up as " <0.150s>", coloured apart from the "ok" before it.
    writer.test_finished(result(TestOutcome::passed(), std::chrono::milliseconds(150)), tally);
    EXPECT_EQ(recorder.take_writes(), (Writes{"test walks ... ", "[colour 2]", "ok", "[reset]",
                                              "[colour 1]", " <0.150s>", "[reset]", "\n"}));
    // One failure turns the summary into FAILED; the 20 ms set next are written as "0.02s".
    tally.failed = 1;
    tally.exec_time = std::chrono::milliseconds(20);
    writer.run_finished(tally);
    EXPECT_EQ(recorder.take_writes(),
              (Writes{"\ntest result: ", "[colour 1]", "FAILED", "[reset]",
                      ". 0 passed; 1 failed; 0 ignored; 0 measured; 0 filtered out; finished in "
                      "0.02s\n\n"}));
}

TEST(ConsoleAttributeColour, ColoursTerseMarksOneByOne) {
    WriteRecorder recorder;
    TerseWriter writer(recorder.output(), marked(recorder.output()), 1, false);
    RunTally tally;
    writer.run_started(2, std::nullopt);
    // Discards whatever the start of the run wrote, leaving just the marks to compare.
    recorder.take_writes();
    writer.test_finished(result(TestOutcome::passed()), tally);
    writer.test_finished(result(TestOutcome::ignored()), tally);
    // Each mark must have its own colour change and reset, six writes for two tests.
    EXPECT_EQ(recorder.take_writes(),
              (Writes{"[colour 2]", ".", "[reset]", "[colour 3]", "i", "[reset]"}));
}

}  // namespace
}  // namespace harness
