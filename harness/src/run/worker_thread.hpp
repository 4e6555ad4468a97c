// A thread of its own for one test: named after the test, with a 2 MiB stack.
#pragma once

#include <pthread.h>

#include <functional>
#include <optional>
#include <string_view>

namespace harness {

class TestThread {
  public:
    static constexpr std::size_t stack_size = 2 * 1024 * 1024;

    // Starts `body` on a new thread named `name` (the text must outlive the thread). Returns
    // nothing when the system refuses a thread because it would block (a thread limit reached);
    // any other refusal ends the process as a failure of the main thread.
    static std::optional<TestThread> start(std::string_view name, std::function<void()> body);

    TestThread(TestThread&& other) noexcept;
    TestThread& operator=(TestThread&& other) noexcept;
    TestThread(const TestThread&) = delete;
    TestThread& operator=(const TestThread&) = delete;
    // Waits for a thread that was neither joined nor detached.
    ~TestThread();

    void join();
    // Leaves the thread running on its own; the process may end before it does.
    void detach();

  private:
    explicit TestThread(pthread_t handle) : handle_(handle) {}
    std::optional<pthread_t> handle_;
};

}  // namespace harness
