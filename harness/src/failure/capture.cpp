#include "failure/capture.hpp"

#include <atomic>
#include <exception>
#include <iostream>
#include <streambuf>

#include "failure/backtrace.hpp"
#include "platform/console_lock.hpp"
#include "platform/crash_watch.hpp"
#include "platform/fatal_handlers.hpp"
#include "platform/fd_write.hpp"
#include "platform/thread_trace.hpp"

namespace harness {

namespace {

thread_local CaptureBuffer* installed_capture = nullptr;

// A stream buffer without a put area: every piece printed reaches xsputn/overflow at once and
// goes to the printing thread's capture buffer, or to the stream's own buffer when the thread
// captures nothing.
class DispatchingStreambuf final : public std::streambuf {
  public:
    void attach(std::streambuf* real) { real_ = real; }

  protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override {
        if (CaptureBuffer* capture = installed_capture) {
            capture->append(std::string_view(data, static_cast<std::size_t>(count)));
            return count;
        }
        return real_->sputn(data, count);
    }
    int_type overflow(int_type ch) override {
        if (traits_type::eq_int_type(ch, traits_type::eof())) {
            return traits_type::not_eof(ch);
        }
        char c = traits_type::to_char_type(ch);
        return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
    }
    int sync() override { return installed_capture ? 0 : real_->pubsync(); }

  private:
    std::streambuf* real_ = nullptr;
};

struct Routing {
    std::ostream* stream;
    DispatchingStreambuf dispatch;
    std::streambuf* real = nullptr;
};

// Deliberately never destroyed: a thread left running when the process ends may still print.
Routing* routings() {
    static Routing* all = new Routing[3]{
        {&std::cout, {}, nullptr}, {&std::cerr, {}, nullptr}, {&std::clog, {}, nullptr}};
    return all;
}

std::terminate_handler previous_terminate = nullptr;

// Set once a dying thread's output has been shown, so that an abort following a terminate does
// not show it twice.
std::atomic<bool> capture_shown{false};

// Set by the first thread that goes on to end the process (a terminate or a fatal signal); the
// thread that did so is marked as well.
std::atomic<bool> process_ending{false};
thread_local bool ending_the_process = false;

// Lets the calling thread end the process; when another thread already does, waits here for that
// end, so that the first one's output is shown whole. Only async-signal-safe calls.
void take_the_end_of_the_process() {
    if (ending_the_process) {
        return;
    }
    if (process_ending.exchange(true)) {
        wait_for_the_end_of_the_process();
    }
    ending_the_process = true;
}

// A failure that ends the process: show what the dying thread had captured first, so that its
// failure report and output are not lost, then hand over to the usual handling. A thread that
// hands its faults over leaves its output to the report of the abort that follows.
[[noreturn]] void show_capture_and_terminate() {
    CaptureBuffer* capture = nullptr;
    if (!hands_over_crashes()) {
        take_the_end_of_the_process();
        capture = installed_capture;
    }
    if (capture && !capture_shown.exchange(true)) {
        std::string bytes;
        {
            std::unique_lock buffer_lock(capture->mutex, std::try_to_lock);
            bytes = capture->bytes;
        }
        std::lock_guard console(console_lock());
        write_best_effort(standard_output, bytes);
    }
    if (previous_terminate) {
        previous_terminate();
    }
    std::abort();
}

// Whether a thread that hands its fault over records its stack first (BACKTRACE set), decided on
// ordinary code when the routing is installed.
bool record_faulting_stacks = false;

// A fault that ends the process (an abort, a bad memory access). The first thread to get here
// deals with it; a thread that faults meanwhile waits in here until the process has ended. A
// thread that hands its faults over does so and waits; any other shows its captured output before
// the fault takes its usual course. Only writes are made here; the buffer is read without its lock,
// since the thread that owns it is the one stopped here.
void on_fatal_fault(const FatalFault& fault) {
    take_the_end_of_the_process();
    if (hands_over_crashes()) {
        if (record_faulting_stacks) {
            // Left out: this function's frame and those of the handler that called it.
            record_own_return_addresses(fault.address, 1 + fault_handler_frames);
        }
        hand_over_crash(fault);
    }
    CaptureBuffer* capture = installed_capture;
    if (capture && !capture_shown.exchange(true)) {
        write_best_effort(standard_output, capture->bytes);
    }
}

}  // namespace

void CaptureBuffer::append(std::string_view text) {
    std::lock_guard lock(mutex);
    bytes.append(text);
}

std::string CaptureBuffer::take() {
    std::lock_guard lock(mutex);
    return std::move(bytes);
}

std::string CaptureBuffer::take_from_stopped_writer() {
    const std::unique_lock lock(mutex, std::try_to_lock);
    return std::move(bytes);
}

CaptureBuffer* current_capture() {
    return installed_capture;
}

ThreadCapture::ThreadCapture(CaptureBuffer* buffer) : previous_(installed_capture) {
    installed_capture = buffer;
}

ThreadCapture::~ThreadCapture() {
    installed_capture = previous_;
}

CaptureRouting::CaptureRouting() {
    std::cout.flush();
    std::cerr.flush();
    for (int i = 0; i < 3; ++i) {
        Routing& routing = routings()[i];
        routing.real = routing.stream->rdbuf();
        routing.dispatch.attach(routing.real);
        routing.stream->rdbuf(&routing.dispatch);
    }
}

CaptureRouting::~CaptureRouting() {
    for (int i = 0; i < 3; ++i) {
        Routing& routing = routings()[i];
        routing.stream->rdbuf(routing.real);
    }
}

FaultRouting::FaultRouting() {
    record_faulting_stacks = backtrace_mode() != BacktraceMode::none;
    if (record_faulting_stacks) {
        prepare_own_return_addresses();
    }
    previous_terminate = std::set_terminate(show_capture_and_terminate);
    install_fatal_handlers(on_fatal_fault);
}

FaultRouting::~FaultRouting() {
    restore_fatal_handlers();
    std::set_terminate(previous_terminate);
}

void claim_the_end_of_the_process() {
    process_ending = true;
    ending_the_process = true;
}

}  // namespace harness
