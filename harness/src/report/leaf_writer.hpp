// The base of a writer that shows events itself rather than handing them on: every event does
// nothing by default, so that such a writer overrides only the events it shows.
#pragma once

#include "run/report_writer.hpp"

namespace harness {

class LeafWriter : public ReportWriter {
  public:
    void run_started(std::size_t /*test_count*/,
                     std::optional<std::uint64_t> /*shuffle_seed*/) override {}
    void test_started(const TestRecord& /*record*/) override {}
    void test_running_long(const TestRecord& /*record*/) override {}
    void test_finished(const FinishedTest& /*result*/, const RunTally& /*tally*/) override {}
    [[nodiscard]] bool run_finished(const RunTally& tally) override { return tally.failed == 0; }
    void run_stopped(const RunTally& /*tally*/, int /*signal*/) override {}
};

}  // namespace harness
