// A started child until it has been waited for.
#pragma once

#include <sys/types.h>

#include <optional>

#include "support/expected.hpp"
#include "support/io_error.hpp"

namespace process {

struct ChildExit {
    std::optional<int> exit_code;  // absent when a signal ended the child
    std::optional<int> signal;
};

class RunningChild {
  public:
    explicit RunningChild(pid_t pid) : pid_(pid) {}
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;
    // A child not waited for explicitly (an error came first) is killed and then waited for, so
    // that it neither outlives its caller as a zombie nor keeps it waiting.
    ~RunningChild();

    // Waits for the child to end and says how it ended.
    harness::Expected<ChildExit, harness::IoError> wait();

  private:
    pid_t pid_;
};

}  // namespace process
