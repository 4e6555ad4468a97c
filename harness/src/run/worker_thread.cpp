#include "run/worker_thread.hpp"

#include <mutex>
#include <new>
#include <vector>

#include "failure/thread_identity.hpp"
#include "harness/check.hpp"
#include "support/io_error.hpp"

namespace harness {

namespace {

void thread_main(void* argument) {
    TestThread::Start& start = *static_cast<TestThread::Start*>(argument);
    // A test that overflows its stack still gets its captured output shown by the fatal-signal
    // handler, which then runs on this stack.
    const AlternateSignalStack::Installation signal_stack = start.signal_stack.install();
    set_current_thread_name(start.name);
    set_os_thread_name(start.name);
    start.run();
}

// The starts of threads left running on their own: such a thread may use its signal stack until
// the process ends, so they are deliberately never destroyed.
struct DetachedStarts {
    std::mutex mutex;
    std::vector<std::unique_ptr<TestThread::Start>> starts;
};

DetachedStarts& detached_starts() {
    static DetachedStarts* const all = new DetachedStarts;
    return *all;
}

}  // namespace

std::optional<TestThread> TestThread::spawn(std::unique_ptr<Start> start) {
    Expected<OsThread, IoError> thread = OsThread::start(thread_main, start.get(), stack_size);
    if (!thread) {
        if (thread.error().kind() == ErrorKind::would_block) {
            return std::nullopt;
        }
        fail_test("failed to spawn thread to run test: {}", debug(thread.error()));
    }
    return TestThread(thread.value(), std::move(start));
}

TestThread::TestThread(TestThread&& other) noexcept
    : handle_(std::exchange(other.handle_, {})), start_(std::move(other.start_)) {}

TestThread& TestThread::operator=(TestThread&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            join();
        }
        handle_ = std::exchange(other.handle_, {});
        start_ = std::move(other.start_);
    }
    return *this;
}

TestThread::~TestThread() {
    if (handle_) {
        join();
    }
}

void TestThread::join() {
    handle_->join();
    handle_.reset();
    start_.reset();
}

bool TestThread::join_until(std::chrono::system_clock::time_point deadline) {
    if (!handle_->join_until(deadline)) {
        return false;
    }
    handle_.reset();
    start_.reset();
    return true;
}

void TestThread::detach() {
    handle_->detach();
    handle_.reset();
    DetachedStarts& detached = detached_starts();
    std::lock_guard lock(detached.mutex);
    try {
        detached.starts.push_back(std::move(start_));
    } catch (const std::bad_alloc&) {
        // Without room in the list the start is let go of all the same: it must outlive the thread.
        static_cast<void>(start_.release());
    }
}

}  // namespace harness
