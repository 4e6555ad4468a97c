// The files that test engines ask a run for through the environment: the shard status file
// (TEST_SHARD_STATUS_FILE, or GTEST_SHARD_STATUS_FILE when that is unset), created before the
// tests run to say that the run honours sharding, whether or not it is sharded; and the
// premature-exit file (TEST_PREMATURE_EXIT_FILE), there from the start of the run until it ends
// normally, so that a run that dies half way is known as such. An empty setting counts as unset.
#pragma once

#include <optional>
#include <string>

#include "platform/environment.hpp"

namespace harness {

class ProtocolFiles {
  public:
    // Creates the files the environment asks for. Throws ReportIoFailure ("creating VARIABLE
    // `PATH`") when one cannot be created.
    explicit ProtocolFiles(const Environment& environment);

    // The run has ended normally, its report complete: the premature-exit file goes.
    void run_ended();

  private:
    std::optional<std::string> premature_exit_file_;
};

}  // namespace harness
