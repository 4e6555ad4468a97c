/*
 * Implements `StackThread` with pthreads, because `std::thread` offers no way to set a stack size.
 * The constructor starts `State::run`, which runs the work and stores any exception; `join` waits,
 * then rethrows it in the calling thread.
 */
#include <pthread.h>

#include <system_error>
#include <utility>

#include "stack_thread.hpp"

namespace ferrule {

struct StackThread::State {
    std::function<void()> work;
    // Written by the new thread and read only after `pthread_join`, which orders the two accesses,
    // so no lock is needed.
    std::exception_ptr failure;
    pthread_t thread{};

    static void* run(void* state);
};

namespace {

// Owns a thread attributes object.
class ThreadAttributes {
  public:
    ThreadAttributes() {
        // Pthread functions return the error number and do not set `errno`.
        if (const int rc = ::pthread_attr_init(&attributes_); rc != 0) {
            throw std::system_error(rc, std::generic_category(), "pthread_attr_init");
        }
    }
    ThreadAttributes(const ThreadAttributes&) = delete;
    ThreadAttributes& operator=(const ThreadAttributes&) = delete;
    ~ThreadAttributes() { ::pthread_attr_destroy(&attributes_); }

    pthread_attr_t* get() { return &attributes_; }

  private:
    pthread_attr_t attributes_;
};

}  // namespace

StackThread::StackThread(std::size_t stack_bytes, std::function<void()> work)
    : state_(std::make_unique<State>(State{std::move(work), nullptr})) {
    ThreadAttributes attributes;
    if (const int rc = ::pthread_attr_setstacksize(attributes.get(), stack_bytes); rc != 0) {
        throw std::system_error(rc, std::generic_category(), "pthread_attr_setstacksize");
    }
    if (const int rc =
            ::pthread_create(&state_->thread, attributes.get(), &State::run, state_.get());
        rc != 0) {
        // The destructor does not run when the constructor throws, so a thread that never started
        // is not joined.
        throw std::system_error(rc, std::generic_category(), "cannot start a thread");
    }
}

// Waits because the thread still uses `state_`; an exception not collected through `join` is
// dropped.
StackThread::~StackThread() {
    if (!joined_) {
        ::pthread_join(state_->thread, nullptr);
    }
}

void StackThread::join() {
    if (!joined_) {
        ::pthread_join(state_->thread, nullptr);
        joined_ = true;
    }
    if (state_->failure) {
        // Clearing the pointer makes a second `join` return quietly.
        std::rethrow_exception(std::exchange(state_->failure, nullptr));
    }
}

void* StackThread::State::run(void* state) {
    auto& shared = *static_cast<State*>(state);
    try {
        shared.work();
    } catch (...) {
        // An exception leaving a thread's start function would end the process.
        shared.failure = std::current_exception();
    }
    return nullptr;
}

void run_with_stack(std::size_t stack_bytes, std::function<void()> work) {
    StackThread thread(stack_bytes, std::move(work));
    thread.join();
}

}  // namespace ferrule
