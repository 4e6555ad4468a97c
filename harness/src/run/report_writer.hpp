// The interface through which a run reports; one writer per format and per run. Every operation
// does nothing by default, so a writer overrides only the events it shows. Every operation may
// throw ReportIoFailure, which ends the run.
#pragma once

#include <cstdint>
#include <optional>

#include "run/outcome.hpp"

namespace harness {

class ReportWriter {
  public:
    virtual ~ReportWriter() = default;
    virtual void run_started(std::size_t /*test_count*/,
                             std::optional<std::uint64_t> /*shuffle_seed*/) {}
    virtual void test_started(const TestRecord& /*record*/) {}
    virtual void test_running_long(const TestRecord& /*record*/) {}
    // `tally` does not yet include `result`.
    virtual void test_finished(const FinishedTest& /*result*/, const RunTally& /*tally*/) {}
    // True when no test failed.
    [[nodiscard]] virtual bool run_finished(const RunTally& tally) { return tally.failed == 0; }
    // A signal stopped the run before it finished, with `tally` as far as it got; the signal then
    // ends the process. A format whose output would be left unreadable ends it here.
    virtual void run_stopped(const RunTally& /*tally*/, int /*signal*/) {}
};

}  // namespace harness
