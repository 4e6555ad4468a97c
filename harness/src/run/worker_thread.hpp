// A thread of its own for one test: named after the test, with a 2 MiB stack.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/alternate_signal_stack.hpp"
#include "platform/os_thread.hpp"

namespace harness {

class TestThread {
  public:
    static constexpr std::size_t stack_size = 2 * 1024 * 1024;

    // Starts `body` on a new thread named `name` (the text must outlive the thread). Returns
    // nothing when the system refuses a thread because it would block (a thread limit reached);
    // any other refusal ends the process as a failure of the main thread.
    template <typename Body>
    static std::optional<TestThread> start(std::string_view name, Body body) {
        return spawn(std::make_unique<StartOf<Body>>(name, std::move(body)));
    }

    TestThread(TestThread&& other) noexcept;
    TestThread& operator=(TestThread&& other) noexcept;
    TestThread(const TestThread&) = delete;
    TestThread& operator=(const TestThread&) = delete;
    // Waits for a thread that was neither joined nor detached.
    ~TestThread();

    void join();
    // Waits for the thread to end until `deadline`; false, and the thread still to be joined or
    // detached, when the deadline passes first.
    bool join_until(std::chrono::system_clock::time_point deadline);
    // Leaves the thread running on its own; the process may end before it does.
    void detach();

    // What a thread starts with, kept until it has ended: its name, its body and the stack of its
    // signal handlers.
    struct Start {
        explicit Start(std::string_view thread_name) : name(thread_name) {}
        Start(const Start&) = delete;
        Start& operator=(const Start&) = delete;
        virtual ~Start() = default;
        virtual void run() = 0;

        std::string_view name;
        AlternateSignalStack signal_stack;
    };

  private:
    template <typename Body>
    struct StartOf final : Start {
        StartOf(std::string_view thread_name, Body&& thread_body)
            : Start(thread_name), body(std::move(thread_body)) {}
        void run() override { body(); }

        Body body;
    };

    static std::optional<TestThread> spawn(std::unique_ptr<Start> start);

    TestThread(OsThread thread, std::unique_ptr<Start> start)
        : handle_(thread), start_(std::move(start)) {}

    std::optional<OsThread> handle_;
    std::unique_ptr<Start> start_;
};

}  // namespace harness
