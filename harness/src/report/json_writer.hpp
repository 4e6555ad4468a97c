// The json report: one JSON object per line for each event, written as the event comes.
#pragma once

#include <span>

#include "report/leaf_writer.hpp"
#include "report/output.hpp"
#include "report/test_lister.hpp"

namespace harness {

class JsonWriter final : public LeafWriter, public TestLister {
  public:
    // `show_output`: passed tests' captured output is written too. `list_attributes`: each
    // discovered line of a listing also names the test's kind, time limit, exclusive group and
    // whether it runs alone, for the discovery of test engines.
    JsonWriter(Output& out, bool show_output, bool list_attributes = false);

    void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) override;
    void test_started(const TestRecord& record) override;
    void test_running_long(const TestRecord& record) override;
    void test_finished(const FinishedTest& result, const RunTally& tally) override;
    bool run_finished(const RunTally& tally) override;

    // The listing of --list: a start line, one line per listed record, and the counts.
    void listing_started() override;
    void test_listed(const TestRecord& record) override;
    void listing_finished(std::span<const TestRecord> listed) override;

  private:
    void write_line(std::string line);

    Output& out_;
    bool show_output_;
    bool list_attributes_;
};

}  // namespace harness
