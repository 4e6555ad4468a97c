// A stack of its own for the signal handlers of a thread, so that a handler still runs when the
// thread's own stack is used up (a test that recursed without end).
#pragma once

#include <memory>

namespace harness {

// The memory of one such stack. It comes from a process-wide supply that it goes back to when
// this is destroyed, so that a thread started per test costs no allocation of its own.
class AlternateSignalStack {
  public:
    // Takes memory from the supply, or allocates it; without memory there is no stack to give.
    AlternateSignalStack();
    AlternateSignalStack(const AlternateSignalStack&) = delete;
    AlternateSignalStack& operator=(const AlternateSignalStack&) = delete;
    ~AlternateSignalStack();

    // Gives the calling thread this stack for the rest of its life, which this object must
    // outlive: the system forgets the stack when the thread ends, so it is never taken back.
    void install() const;

  private:
    std::unique_ptr<char[]> memory_;
};

}  // namespace harness
