#include <windows.h>

#include <atomic>
#include <thread>

#include "platform/crash_watch.hpp"
#include "platform/thread_number.hpp"

namespace harness {

namespace {

thread_local bool hands_over = false;

// The event that wakes the watcher while a watch is active; null otherwise.
std::atomic<HANDLE> crash_event{nullptr};
// The fault handed over, written before the event is set; no fault when the watch ends.
std::atomic<bool> crash_handed_over{false};
std::atomic<int> crashed_signal{0};
std::atomic<std::uint32_t> crashed_code{0};
std::atomic<unsigned long> crashed_thread{0};

// An event of the watch's own, closed with it.
class OwnEvent {
  public:
    OwnEvent() : handle_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    OwnEvent(const OwnEvent&) = delete;
    OwnEvent& operator=(const OwnEvent&) = delete;
    ~OwnEvent() {
        if (handle_ != nullptr) {
            ::CloseHandle(handle_);
        }
    }

    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

}  // namespace

// A watcher thread waits for the event that the faulting thread sets.
struct CrashWatch::Watch {
    std::function<void(const Crash&)> on_crash;
    OwnEvent event;
    std::thread watcher;

    void watch() {
        ::WaitForSingleObject(event.get(), INFINITE);
        if (crash_handed_over.load()) {
            const Crash crash{FatalFault{crashed_signal.load(), crashed_code.load()},
                              crashed_thread.load()};
            on_crash(crash);
            std::this_thread::sleep_for(crash_report_deadline);
            end_by_fault(crash.fault);
        }
    }
};

CrashWatch::CrashWatch(std::function<void(const Crash&)> on_crash) {
    auto watch = std::make_unique<Watch>();
    watch->on_crash = std::move(on_crash);
    if (watch->event.get() == nullptr) {
        return;
    }
    crash_handed_over = false;
    try {
        watch->watcher = std::thread([watch = watch.get()] { watch->watch(); });
    } catch (...) {
        return;
    }
    crash_event = watch->event.get();
    watch_ = std::move(watch);
}

CrashWatch::~CrashWatch() {
    if (!watch_) {
        return;
    }
    crash_event = nullptr;
    ::SetEvent(watch_->event.get());
    watch_->watcher.join();
}

CrashHandOver::CrashHandOver() {
    hands_over = true;
}

CrashHandOver::~CrashHandOver() {
    hands_over = false;
}

bool hands_over_crashes() {
    return hands_over && crash_event.load() != nullptr;
}

void hand_over_crash(const FatalFault& fault) {
    const HANDLE event = crash_event.load();
    if (!hands_over || event == nullptr) {
        return;
    }
    crashed_signal = fault.signal;
    crashed_code = fault.code;
    crashed_thread = os_thread_number();
    crash_handed_over = true;
    if (!::SetEvent(event)) {
        return;
    }
    wait_for_the_end_of_the_process();
}

}  // namespace harness
