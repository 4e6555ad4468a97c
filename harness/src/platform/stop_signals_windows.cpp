#include <windows.h>

#include <atomic>
#include <csignal>
#include <mutex>

#include "platform/stop_signals.hpp"

namespace harness {

namespace {

// How the system's console handler ends a process on a control event.
constexpr UINT stopped_status = 0xC000013A;

}  // namespace

// The system calls the handler on a thread of its own for each console event; the handler calls
// the callback there.
struct StopSignals::Watch {
    std::function<void(int)> on_stop;
};

namespace {

// The callback while a run catches the events; the lock keeps it alive while a handler uses it.
std::mutex active_lock;
const std::function<void(int)>* active = nullptr;

// Whether a SIGINT or a SIGTERM has come already; the second of a kind gets the usual handling.
std::atomic<bool> seen_interrupt{false};
std::atomic<bool> seen_terminate{false};
// The first one caught while a run catches them; 0 before one.
std::atomic<int> first_stop{0};

BOOL WINAPI on_console_event(DWORD event) {
    int signal_number = 0;
    std::atomic<bool>* seen = nullptr;
    switch (event) {
        case CTRL_C_EVENT:
            signal_number = SIGINT;
            seen = &seen_interrupt;
            break;
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            signal_number = SIGTERM;
            seen = &seen_terminate;
            break;
        default:
            return FALSE;
    }
    if (seen->exchange(true)) {
        return FALSE;
    }
    {
        std::lock_guard lock(active_lock);
        if (active == nullptr) {
            return FALSE;
        }
        int none = 0;
        first_stop.compare_exchange_strong(none, signal_number);
        (*active)(signal_number);
    }
    if (event == CTRL_CLOSE_EVENT) {
        // The system ends the process as soon as this returns; the run ends it itself once its
        // report is done.
        ::Sleep(INFINITE);
    }
    return TRUE;
}

}  // namespace

StopSignals::StopSignals(std::function<void(int)> on_stop) {
    auto watch = std::make_unique<Watch>();
    watch->on_stop = std::move(on_stop);
    {
        std::lock_guard lock(active_lock);
        active = &watch->on_stop;
    }
    seen_interrupt = false;
    seen_terminate = false;
    first_stop = 0;
    if (!::SetConsoleCtrlHandler(on_console_event, TRUE)) {
        std::lock_guard lock(active_lock);
        active = nullptr;
        return;
    }
    watch_ = std::move(watch);
}

StopSignals::~StopSignals() {
    static_cast<void>(release());
}

std::optional<int> StopSignals::caught() const {
    const int signal_number = first_stop.load();
    return signal_number != 0 ? std::optional(signal_number) : std::nullopt;
}

std::optional<int> StopSignals::release() {
    if (!watch_) {
        return caught();
    }
    ::SetConsoleCtrlHandler(on_console_event, FALSE);
    {
        std::lock_guard lock(active_lock);
        active = nullptr;
    }
    watch_.reset();
    return caught();
}

void end_by_signal(int) {
    ::TerminateProcess(::GetCurrentProcess(), stopped_status);
    ::ExitProcess(stopped_status);
}

}  // namespace harness
