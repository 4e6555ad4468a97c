// A report destination that keeps every write apart: a sequenced-packet socket pair (a
// message-mode pipe on Windows) delivers each write as one message, so tests can tell how many
// writes a writer made and what each held.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "report/output.hpp"

namespace harness {

class WriteRecorder {
  public:
    // The two ends as the platform holds them.
    struct Channel;

    WriteRecorder();
    ~WriteRecorder();
    WriteRecorder(const WriteRecorder&) = delete;
    WriteRecorder& operator=(const WriteRecorder&) = delete;

    Output& output() { return output_; }

    // The writes made since the last call, one element each.
    std::vector<std::string> take_writes();

  private:
    std::unique_ptr<Channel> channel_;
    Output output_;
};

}  // namespace harness
