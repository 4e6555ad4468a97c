#include <execinfo.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <thread>

#include "platform/thread_trace.hpp"

namespace harness {

namespace {

constexpr int trace_signal = SIGURG;

// The frames that the recording adds above the interrupted code: the handler and the system's
// return from it.
constexpr int handler_frames = 2;

thread_local TraceSlot* trace_slot = nullptr;

[[gnu::noinline]] void record_addresses(int, siginfo_t*, void*) {
    TraceSlot* slot = trace_slot;
    if (slot == nullptr || slot->count.load() >= 0) {
        return;
    }
    const int count = ::backtrace(slot->addresses.data(), static_cast<int>(slot->addresses.size()));
    slot->count.store(count);
}

// Installs the handler once per process. The first call of backtrace loads the unwinder, which
// is not async-signal-safe: it is made here, on the asking thread, before any handler runs.
void install_handler() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        void* warm_up[1];
        ::backtrace(warm_up, 1);
        struct sigaction action {};
        action.sa_sigaction = record_addresses;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
        ::sigaction(trace_signal, &action, nullptr);
    });
}

}  // namespace

TraceTarget::TraceTarget(TraceSlot* slot) : previous_(trace_slot) {
    trace_slot = slot;
}

TraceTarget::~TraceTarget() {
    trace_slot = previous_;
}

std::vector<void*> thread_return_addresses(unsigned long thread, TraceSlot& slot,
                                           std::chrono::milliseconds wait) {
    install_handler();
    slot.count.store(-1);
    if (::syscall(SYS_tgkill, ::getpid(), static_cast<pid_t>(thread), trace_signal) != 0) {
        return {};
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    int count = slot.count.load();
    while (count < 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        count = slot.count.load();
    }
    if (count <= handler_frames) {
        return {};
    }
    return std::vector<void*>(slot.addresses.begin() + handler_frames,
                              slot.addresses.begin() + count);
}

}  // namespace harness
