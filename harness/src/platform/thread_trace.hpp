// The return addresses on the stack of another thread of this process, which that thread records
// itself when asked, for the stack trace of a test that runs past its time limit.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <vector>

namespace harness {

// Where a thread records its return addresses when asked. A hundred are more than a test's trace
// shows, and few enough that a test's watched state (time_limit.hpp) stays below the size from
// which every allocation first merges the allocator's freed small blocks: one such allocation per
// test cost about 4% of a run of empty tests.
struct TraceSlot {
    std::array<void*, 100> addresses{};
    // How many addresses were recorded; negative until the thread has recorded them.
    std::atomic<int> count{-1};
};

// Makes `slot` the calling thread's for the guard's lifetime: asks for the thread's addresses
// land there. The slot must outlive the thread.
class TraceTarget {
  public:
    explicit TraceTarget(TraceSlot* slot);
    ~TraceTarget();
    TraceTarget(const TraceTarget&) = delete;
    TraceTarget& operator=(const TraceTarget&) = delete;

  private:
    TraceSlot* previous_;
};

// Asks the thread numbered `thread` (see os_thread_number), whose slot is `slot`, for its return
// addresses, innermost first, and waits up to `wait` for them. Empty when the thread does not
// answer in time (it may be inside the system's loader, whose lock the recording needs) or the
// platform cannot do it (Windows). On POSIX systems the thread is interrupted by SIGURG, whose
// handler records the addresses with async-signal-safe calls only.
std::vector<void*> thread_return_addresses(unsigned long thread, TraceSlot& slot,
                                           std::chrono::milliseconds wait);

// Readies the calling thread's recording of its own addresses, on ordinary code: the first
// recording loads the unwinder, which a fault's handler must not do.
void prepare_own_return_addresses();

// Records the calling thread's return addresses in its slot, if it has one, for a thread that
// faulted, from the fault's handler: those from `stopped_at` (the instruction where the thread
// stopped) on, or where that is unknown or not among them, all but the innermost `leave_out`
// below the caller's frame. Async-signal-safe once prepared. Windows records none.
void record_own_return_addresses(const void* stopped_at, int leave_out);

// The addresses that the thread whose slot is `slot` recorded itself; empty when it recorded none.
std::vector<void*> own_return_addresses(const TraceSlot& slot);

}  // namespace harness
