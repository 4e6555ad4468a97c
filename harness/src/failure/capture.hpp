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
// lifetime, and installs the handler that shows a dying thread's captured output.
class CaptureRouting {
  public:
    CaptureRouting();
    ~CaptureRouting();
    CaptureRouting(const CaptureRouting&) = delete;
    CaptureRouting& operator=(const CaptureRouting&) = delete;
};

}  // namespace harness
