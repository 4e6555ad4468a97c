/*
 * Runs a function on a new thread whose stack size the caller picks, and hands an exception it
 * throws back to the thread that joins. Both threads share one heap-allocated State without a
 * lock: the work is stored before the thread starts, and the failure is read only after waiting
 * for its end. The destructor waits too, so the State outlives the thread that uses it.
 */
#include <windows.h>
// After windows.h: the C runtime's own thread start, which sets the runtime up for the thread.
#include <process.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

#include "stack_thread.hpp"
#include "unique_handle.hpp"

namespace ferrule {

struct StackThread::State {
    std::function<void()> work;
    std::exception_ptr failure;
    UniqueHandle thread;

    // Has the signature and calling convention that _beginthreadex requires.
    static unsigned __stdcall run(void* state);
};

StackThread::StackThread(std::size_t stack_bytes, std::function<void()> work)
    : state_(std::make_unique<State>(State{std::move(work), nullptr, UniqueHandle()})) {
    // The size is reserved as the thread's whole stack, not merely committed at its start.
    const std::uintptr_t thread =
        ::_beginthreadex(nullptr, static_cast<unsigned>(stack_bytes), &State::run, state_.get(),
                         STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == 0) {
        throw std::system_error(errno, std::generic_category(), "cannot start a thread");
    }
    // Stored while the thread may already be running, which is no race because run() does not
    // touch this field.
    state_->thread = UniqueHandle(reinterpret_cast<HANDLE>(thread));
}

StackThread::~StackThread() {
    // Without an earlier join(), a failure of the work is dropped here, since a destructor should
    // not throw.
    if (!joined_) {
        ::WaitForSingleObject(state_->thread.get(), INFINITE);
    }
}

void StackThread::join() {
    if (!joined_) {
        ::WaitForSingleObject(state_->thread.get(), INFINITE);
        joined_ = true;
    }
    if (state_->failure) {
        // Emptied as it is thrown, so a second join() returns quietly.
        std::rethrow_exception(std::exchange(state_->failure, nullptr));
    }
}

unsigned __stdcall StackThread::State::run(void* state) {
    auto& shared = *static_cast<State*>(state);
    try {
        shared.work();
    } catch (...) {
        // An exception leaving the thread's function would end the whole process.
        shared.failure = std::current_exception();
    }
    return 0;
}

void run_with_stack(std::size_t stack_bytes, std::function<void()> work) {
    StackThread thread(stack_bytes, std::move(work));
    thread.join();
}

}  // namespace ferrule
