// A stack of its own for the signal handlers of the calling thread, so that a handler still runs
// when the thread's own stack is used up (a test that recursed without end).
#pragma once

#include <signal.h>

#include <memory>

namespace harness {

class AlternateSignalStack {
  public:
    // Gives the calling thread the stack; without the memory for it the thread goes on without
    // one, as it would have before.
    AlternateSignalStack();
    AlternateSignalStack(const AlternateSignalStack&) = delete;
    AlternateSignalStack& operator=(const AlternateSignalStack&) = delete;
    // Gives the thread back the stack it had before; must run on the thread that made this.
    ~AlternateSignalStack();

  private:
    std::unique_ptr<char[]> memory_;
    stack_t previous_{};
    bool installed_ = false;
};

}  // namespace harness
