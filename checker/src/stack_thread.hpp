#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

namespace ferrule {

// A thread with a stack of the size we ask for. Threads otherwise take their stack size from the
// process's stack limit, which the user may have set far lower than the code needs. Joined when
// destroyed; an exception that leaves `work` is kept and thrown again by `join`.
class StackThread {
  public:
    // Throws std::system_error when the thread cannot be started.
    StackThread(std::size_t stack_bytes, std::function<void()> work);
    StackThread(const StackThread&) = delete;
    StackThread& operator=(const StackThread&) = delete;
    ~StackThread();

    // Waits for the thread to end and throws what `work` threw, if anything.
    void join();

  private:
    // The work, what it threw, and the system's thread; each platform's own.
    struct State;

    std::unique_ptr<State> state_;
    bool joined_ = false;
};

// Runs `work` on a thread with a stack of `stack_bytes` and waits for it; what `work` throws is
// thrown here.
void run_with_stack(std::size_t stack_bytes, std::function<void()> work);

}  // namespace ferrule
