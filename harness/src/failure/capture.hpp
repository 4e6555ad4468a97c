// Output capture: while a run captures, everything a test thread prints through the standard C++
// streams goes into that thread's capture buffer; other threads print as usual.
#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace harness {

// One test's captured bytes, both streams in the order printed.
struct CaptureBuffer {
    std::mutex mutex;
    std::string bytes;

    void append(std::string_view text);
    std::string take();
    // Takes the bytes of a buffer whose writing thread has stopped for good (parked after a
    // fault), which may have stopped holding the lock.
    std::string take_from_stopped_writer();
};

// The capture buffer installed on the current thread, or null.
CaptureBuffer* current_capture();

// Installs `buffer` on the current thread for the guard's lifetime.
class ThreadCapture {
  public:
    explicit ThreadCapture(CaptureBuffer* buffer);
    ~ThreadCapture();
    ThreadCapture(const ThreadCapture&) = delete;
    ThreadCapture& operator=(const ThreadCapture&) = delete;

  private:
    CaptureBuffer* previous_;
};

// Routes std::cout, std::cerr and std::clog through the per-thread dispatch for the guard's
// lifetime.
class CaptureRouting {
  public:
    CaptureRouting();
    ~CaptureRouting();
    CaptureRouting(const CaptureRouting&) = delete;
    CaptureRouting& operator=(const CaptureRouting&) = delete;
};

// Installs, for the guard's lifetime, the handling of the faults and terminations that end the
// process. A thread that hands its faults over (see crash_watch.hpp) hands them to the run's crash
// watch, with its stack recorded in its trace slot first when BACKTRACE is set; any other dying
// thread shows its captured output before the process ends.
class FaultRouting {
  public:
    FaultRouting();
    ~FaultRouting();
    FaultRouting(const FaultRouting&) = delete;
    FaultRouting& operator=(const FaultRouting&) = delete;
};

// Makes the calling thread the one that ends the process: a fault of another thread from now on
// waits for that end, and a fault of its own takes its usual course at once.
void claim_the_end_of_the_process();

}  // namespace harness
