#include "platform/alternate_signal_stack.hpp"

#include <unistd.h>

#include <algorithm>
#include <new>

namespace harness {

namespace {

// Room for the handlers, which only write what a thread had captured: 64 KiB, or what the system
// asks for when that is more.
std::size_t stack_size() {
    const long asked = ::sysconf(_SC_SIGSTKSZ);
    return std::max<std::size_t>(64 * 1024, asked > 0 ? static_cast<std::size_t>(asked) : 0);
}

}  // namespace

AlternateSignalStack::AlternateSignalStack() {
    const std::size_t size = stack_size();
    memory_.reset(new (std::nothrow) char[size]);
    if (!memory_) {
        return;
    }
    stack_t stack{};
    stack.ss_sp = memory_.get();
    stack.ss_size = size;
    stack.ss_flags = 0;
    installed_ = ::sigaltstack(&stack, &previous_) == 0;
}

AlternateSignalStack::~AlternateSignalStack() {
    if (installed_) {
        ::sigaltstack(&previous_, nullptr);
    }
}

}  // namespace harness
