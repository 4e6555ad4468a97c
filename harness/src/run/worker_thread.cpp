#include "run/worker_thread.hpp"

#include <cerrno>
#include <memory>
#include <string>

#include "failure/thread_identity.hpp"
#include "harness/check.hpp"
#include "platform/alternate_signal_stack.hpp"
#include "render/io_error.hpp"

namespace harness {

namespace {

struct StartInfo {
    std::string_view name;
    std::function<void()> body;
};

void* thread_main(void* argument) {
    std::unique_ptr<StartInfo> info(static_cast<StartInfo*>(argument));
    // A test that overflows its stack still gets its captured output shown by the fatal-signal
    // handler, which then runs here.
    const AlternateSignalStack signal_stack;
    set_current_thread_name(info->name);
    // The system keeps at most 15 bytes of a thread's name; reports use the full name.
    std::string short_name(info->name.substr(0, 15));
    pthread_setname_np(pthread_self(), short_name.c_str());
    info->body();
    return nullptr;
}

}  // namespace

std::optional<TestThread> TestThread::start(std::string_view name, std::function<void()> body) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_size);
    auto info = std::make_unique<StartInfo>(StartInfo{name, std::move(body)});
    pthread_t handle;
    int error = pthread_create(&handle, &attributes, thread_main, info.get());
    pthread_attr_destroy(&attributes);
    if (error == EAGAIN) {
        return std::nullopt;
    }
    if (error != 0) {
        fail_test("failed to spawn thread to run test: {}", debug(IoError::os(error)));
    }
    info.release();
    return TestThread(handle);
}

TestThread::TestThread(TestThread&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

TestThread& TestThread::operator=(TestThread&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            join();
        }
        handle_ = std::exchange(other.handle_, {});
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
}

void TestThread::detach() {
    pthread_detach(*handle_);
    handle_.reset();
}

}  // namespace harness
