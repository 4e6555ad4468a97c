// The interface through which a run reports; one writer per format and per run. No event has a
// default: a writer that hands events on to others (the fan-out) derives from this directly, so
// that the compiler refuses it when it leaves an event out. A writer that shows events itself
// derives from LeafWriter, which does nothing by default. Every operation may throw
// ReportIoFailure, which ends the run.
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
    [[nodiscard]] virtual bool run_finished(const RunTally& tally) = 0;
    // A signal stopped the run before it finished, with `tally` as far as it got; the signal then
    // ends the process. A format whose output would be left unreadable ends it here.
    virtual void run_stopped(const RunTally& tally, int signal) = 0;
};

}  // namespace harness
