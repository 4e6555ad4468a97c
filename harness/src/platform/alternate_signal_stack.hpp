// A stack of its own for the signal handlers of a thread, so that a handler still runs when the
// thread's own stack is used up (a test that recursed without end). Windows has no such stacks:
// there a thread keeps room at the end of its own stack for the handler of its stack overflow.
#pragma once

#include <memory>

#if defined(_WIN32)
namespace harness {
// What a thread had before: nothing to keep on Windows.
struct SavedSignalStack {};
}  // namespace harness
#else
#include <signal.h>
namespace harness {
using SavedSignalStack = stack_t;
}  // namespace harness
#endif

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

    // The calling thread's use of a stack, from `install` until this ends, on that thread. The
    // thread's previous stack is then back in place: a runtime that gave the thread a stack of its
    // own expects to find it again when the thread ends, and frees it itself.
    class Installation {
      public:
        Installation() = default;
        explicit Installation(const SavedSignalStack& previous)
            : previous_(previous), installed_(true) {}
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;
        ~Installation();

      private:
        SavedSignalStack previous_{};
        bool installed_ = false;
    };

    // Gives the calling thread this stack until the installation ends; this object must outlive
    // it.
    [[nodiscard]] Installation install() const;

  private:
    std::unique_ptr<char[]> memory_;
};

}  // namespace harness
