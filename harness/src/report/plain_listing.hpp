// The listing of the console formats: "NAME: test" or "NAME: benchmark" per record, then (unless
// left out) the counts.
#pragma once

#include "report/output.hpp"
#include "report/test_lister.hpp"

namespace harness {

class PlainListing final : public TestLister {
  public:
    PlainListing(Output& out, bool with_counts) : out_(out), with_counts_(with_counts) {}

    void test_listed(const TestRecord& record) override;
    // "\nN tests, M benchmarks\n" (no empty line before it when nothing was listed).
    void listing_finished(std::span<const TestRecord> listed) override;

  private:
    Output& out_;
    bool with_counts_;
};

}  // namespace harness
