#include "platform/alternate_signal_stack.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace harness {

namespace {

// Room for the handlers, which only write what a thread had captured: 64 KiB, or what the system
// asks for when that is more.
std::size_t stack_size() {
    static const std::size_t size = [] {
        const long asked = ::sysconf(_SC_SIGSTKSZ);
        return std::max<std::size_t>(64 * 1024, asked > 0 ? static_cast<std::size_t>(asked) : 0);
    }();
    return size;
}

// The memory of stacks whose threads have ended. Deliberately never destroyed, like the stacks
// that a thread left running when the process ends still holds.
struct Supply {
    std::mutex mutex;
    std::vector<std::unique_ptr<char[]>> free;
};

Supply& supply() {
    static Supply* const all = new Supply;
    return *all;
}

}  // namespace

AlternateSignalStack::AlternateSignalStack() {
    {
        Supply& spare = supply();
        std::lock_guard lock(spare.mutex);
        if (!spare.free.empty()) {
            memory_ = std::move(spare.free.back());
            spare.free.pop_back();
            return;
        }
    }
    memory_.reset(new (std::nothrow) char[stack_size()]);
}

AlternateSignalStack::~AlternateSignalStack() {
    if (!memory_) {
        return;
    }
    Supply& spare = supply();
    std::lock_guard lock(spare.mutex);
    try {
        spare.free.push_back(std::move(memory_));
    } catch (const std::bad_alloc&) {
        // Without room in the supply the memory is simply freed.
    }
}

AlternateSignalStack::Installation AlternateSignalStack::install() const {
    if (!memory_) {
        return {};
    }
    stack_t stack{};
    stack.ss_sp = memory_.get();
    stack.ss_size = stack_size();
    stack.ss_flags = 0;
    stack_t previous{};
    if (::sigaltstack(&stack, &previous) != 0) {
        return {};
    }
    return Installation(previous);
}

AlternateSignalStack::Installation::~Installation() {
    if (installed_) {
        ::sigaltstack(&previous_, nullptr);
    }
}

}  // namespace harness
