// The log file of --logfile: one line per finished test of a run, or per test of a listing.
#pragma once

#include <string>

#include "report/leaf_writer.hpp"
#include "report/output.hpp"

namespace harness {

class LogFile final : public LeafWriter {
  public:
    // Creates (or empties) the file; throws ReportIoFailure when it cannot.
    explicit LogFile(const std::string& path) : file_(path) {}

    // "ok NAME", "failed: MESSAGE NAME", ... with " <1.234s>" when the result has an execution
    // time.
    void test_finished(const FinishedTest& result, const RunTally& tally) override;
    // "test NAME" or "benchmark NAME".
    void test_listed(const TestRecord& record);

  private:
    OwnedFile file_;
};

}  // namespace harness
