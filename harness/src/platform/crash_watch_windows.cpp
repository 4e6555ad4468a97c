#include <windows.h>

#include <atomic>
#include <thread>

#include "platform/crash_watch_wake.hpp"

namespace harness {

namespace {

// The event that wakes the watcher while a watch is active; null otherwise.
std::atomic<HANDLE> crash_event{nullptr};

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

// A watcher thread waits for the event: set by the faulting thread, or by the watch's end.
struct CrashWatch::Watch {
    std::function<void(const Crash&)> on_crash;
    OwnEvent event;
    std::thread watcher;

    void watch() {
        ::WaitForSingleObject(event.get(), INFINITE);
        deliver_handed_over_crash(on_crash);
    }
};

CrashWatch::CrashWatch(std::function<void(const Crash&)> on_crash) {
    auto watch = std::make_unique<Watch>();
    watch->on_crash = std::move(on_crash);
    if (watch->event.get() == nullptr) {
        return;
    }
    forget_handed_over_crash();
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

bool crash_watch_active() {
    return crash_event.load() != nullptr;
}

bool wake_crash_watch() {
    const HANDLE event = crash_event.load();
    return event != nullptr && ::SetEvent(event);
}

}  // namespace harness
