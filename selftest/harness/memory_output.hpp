// A report destination whose bytes a test can read back: an anonymous in-memory file on POSIX
// systems, a temporary file deleted when closed on Windows.
#pragma once

#include <memory>
#include <string>

#include "report/output.hpp"

namespace harness {

class MemoryOutput {
  public:
    MemoryOutput();
    ~MemoryOutput();
    MemoryOutput(const MemoryOutput&) = delete;
    MemoryOutput& operator=(const MemoryOutput&) = delete;

    Output& output() { return output_; }

    std::string contents() const;

  private:
    // The file as the platform holds it.
    struct File;
    std::unique_ptr<File> file_;
    Output output_;
};

}  // namespace harness
