/*
 * Lets one thread obtain another's return addresses: the asker resets the slot's count, signals
 * the thread and polls until the handler there has filled the slot that its thread-local pointer
 * names. A faulting thread fills its own slot instead and trims the innermost frames itself. On
 * both paths the count is stored after the addresses it covers, so it is what publishes them to a
 * reader.
 */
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
    // A repeated signal cannot overwrite an answer: a filled slot is refilled here only after the
    // asker has set its count back to -1.
    if (slot == nullptr || slot->count.load() >= 0) {
        return;
    }
    const int count = ::backtrace(slot->addresses.data(), static_cast<int>(slot->addresses.size()));
    slot->count.store(count);
}

// The first call of backtrace loads the unwinder, which is not async-signal-safe: it is made on
// ordinary code, before any handler runs.
void warm_up_backtrace() {
    static std::once_flag warmed_up;
    std::call_once(warmed_up, [] {
        void* warm_up[1];
        ::backtrace(warm_up, 1);
    });
}

// Installs the handler once per process, on the asking thread.
void install_handler() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        warm_up_backtrace();
        struct sigaction action {};
        action.sa_sigaction = record_addresses;
        sigemptyset(&action.sa_mask);
        // SA_RESTART resumes the system calls that allow it after the interruption; SA_ONSTACK
        // uses the thread's alternate signal stack where it has one.
        action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
        ::sigaction(trace_signal, &action, nullptr);
    });
}

}  // namespace

void prepare_own_return_addresses() {
    warm_up_backtrace();
}

[[gnu::noinline]] void record_own_return_addresses(const void* stopped_at, int leave_out) {
    TraceSlot* slot = trace_slot;
    if (slot == nullptr) {
        return;
    }
    const int count = ::backtrace(slot->addresses.data(), static_cast<int>(slot->addresses.size()));
    // This function's own frame is left out as well.
    int skipped = leave_out + 1;
    // A match drops exactly the frames above the stop, however many there are. Without one, a
    // `leave_out` of 2 drops the first three entries.
    for (int i = 0; stopped_at != nullptr && i < count; ++i) {
        if (slot->addresses[static_cast<std::size_t>(i)] == stopped_at) {
            skipped = i;
            break;
        }
    }
    if (count <= skipped) {
        slot->count.store(0);
        return;
    }
    // Moving the lowest entry first reads each one before it is overwritten and needs no
    // allocation. With 10 recorded and 3 skipped, entries 3 to 9 land in 0 to 6 and the count
    // becomes 7.
    for (int i = skipped; i < count; ++i) {
        slot->addresses[static_cast<std::size_t>(i - skipped)] =
            slot->addresses[static_cast<std::size_t>(i)];
    }
    slot->count.store(count - skipped);
}

std::vector<void*> own_return_addresses(const TraceSlot& slot) {
    const int count = slot.count.load();
    if (count <= 0) {
        return {};
    }
    return std::vector<void*>(slot.addresses.begin(), slot.addresses.begin() + count);
}

// Keeping the earlier slot lets guards nest on one thread, provided they end in reverse order.
TraceTarget::TraceTarget(TraceSlot* slot) : previous_(trace_slot) {
    trace_slot = slot;
}

TraceTarget::~TraceTarget() {
    trace_slot = previous_;
}

std::vector<void*> thread_return_addresses(unsigned long thread, TraceSlot& slot,
                                           std::chrono::milliseconds wait) {
    install_handler();
    // This must come before the signal, as the handler ignores a slot whose count is not negative.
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
    // Covers a timeout, where the count is still -1, as well as a trace with nothing beyond the
    // handler's frames. Of 12 recorded addresses, 10 are returned.
    if (count <= handler_frames) {
        return {};
    }
    return std::vector<void*>(slot.addresses.begin() + handler_frames,
                              slot.addresses.begin() + count);
}

}  // namespace harness
