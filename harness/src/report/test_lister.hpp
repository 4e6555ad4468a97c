// The interface through which --list reports; one lister per format. Every event does nothing by
// default, so a lister overrides only what it shows. Every event may throw ReportIoFailure.
#pragma once

#include <span>

#include "harness/test_record.hpp"

namespace harness {

class TestLister {
  public:
    virtual ~TestLister() = default;
    virtual void listing_started() {}
    virtual void test_listed(const TestRecord& /*record*/) {}
    virtual void listing_finished(std::span<const TestRecord> /*listed*/) {}
};

}  // namespace harness
