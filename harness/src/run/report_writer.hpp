// The interface through which a run reports; one writer per format and per run. Every operation
// may throw ReportIoFailure, which ends the run.
#pragma once

#include <cstdint>
#include <optional>

#include "run/outcome.hpp"

namespace harness {

class ReportWriter {
  public:
    virtual ~ReportWriter() = default;
    virtual void run_started(std::size_t test_count, std::optional<std::uint64_t> shuffle_seed) = 0;
    virtual void test_started(const TestRecord& record) = 0;
    virtual void test_running_long(const TestRecord& record) = 0;
    // `tally` does not yet include `result`.
    virtual void test_finished(const FinishedTest& result, const RunTally& tally) = 0;
    // True when no test failed.
    virtual bool run_finished(const RunTally& tally) = 0;
};

}  // namespace harness
