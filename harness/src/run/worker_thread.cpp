#include "run/worker_thread.hpp"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <new>
#include <vector>

#include "failure/thread_identity.hpp"
#include "harness/check.hpp"
#include "support/io_error.hpp"

namespace harness {

namespace {

void* thread_main(void* argument) {
    TestThread::Start& start = *static_cast<TestThread::Start*>(argument);
    // A test that overflows its stack still gets its captured output shown by the fatal-signal
    // handler, which then runs on this stack.
    const AlternateSignalStack::Installation signal_stack = start.signal_stack.install();
    set_current_thread_name(start.name);
    // The system keeps at most 15 bytes of a thread's name; reports use the full name.
    char short_name[16] = {};
    std::copy_n(start.name.data(), std::min<std::size_t>(start.name.size(), 15), short_name);
    pthread_setname_np(pthread_self(), short_name);
    start.run();
    return nullptr;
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
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_size);
    pthread_t handle;
    int error = pthread_create(&handle, &attributes, thread_main, start.get());
    pthread_attr_destroy(&attributes);
    if (error == EAGAIN) {
        return std::nullopt;
    }
    if (error != 0) {
        fail_test("failed to spawn thread to run test: {}", debug(IoError::os(error)));
    }
    return TestThread(handle, std::move(start));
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
    pthread_join(*handle_, nullptr);
    handle_.reset();
    start_.reset();
}

bool TestThread::join_until(std::chrono::system_clock::time_point deadline) {
    const auto since_epoch = deadline.time_since_epoch();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since_epoch);
    timespec at{};
    at.tv_sec = static_cast<time_t>(seconds.count());
    at.tv_nsec = static_cast<long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds).count());
    if (pthread_timedjoin_np(*handle_, nullptr, &at) != 0) {
        return false;
    }
    handle_.reset();
    start_.reset();
    return true;
}

void TestThread::detach() {
    pthread_detach(*handle_);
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
