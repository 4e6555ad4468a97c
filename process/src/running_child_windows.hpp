// A started Windows child until it has been waited for.
#pragma once

#include "process/unique_handle.hpp"
#include "support/expected.hpp"
#include "support/io_error.hpp"

namespace process {

class RunningChild {
  public:
    explicit RunningChild(UniqueHandle process) : process_(std::move(process)) {}
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;
    // A child not waited for explicitly (an error came first) is ended and then waited for, so
    // that it neither outlives its caller nor keeps it waiting.
    ~RunningChild();

    // Waits for the child to end and gives its exit code, which Windows always has.
    harness::Expected<int, harness::IoError> wait();

  private:
    UniqueHandle process_;
};

}  // namespace process
