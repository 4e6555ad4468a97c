/*
 * Turns a failed check into a written report and then an exception. The report is built on the
 * failing thread, while its stack still holds the frames that led to the failure, and goes to that
 * thread's capture buffer or, without one, to standard error. Two locks are held while it is
 * written, the buffer's own and then one shared by all reports, so reports from several threads do
 * not mix.
 */
#include <atomic>
#include <mutex>
#include <optional>

#include "failure/backtrace.hpp"
#include "failure/capture.hpp"
#include "failure/failure.hpp"
#include "failure/thread_identity.hpp"
#include "platform/fd_write.hpp"

namespace harness {

namespace {

constexpr std::size_t single_write_limit = 512;

std::mutex& report_lock() {
    static std::mutex lock;
    return lock;
}

std::atomic<bool> first_failure{true};

// Where one report goes: the failing thread's capture buffer (already locked) or standard error.
class ReportSink {
  public:
    explicit ReportSink(CaptureBuffer* capture) : capture_(capture) {}
    void write(std::string_view text) {
        if (capture_) {
            // Appends to the bytes directly, because CaptureBuffer::append would lock the mutex
            // that report_failure already holds.
            capture_->bytes.append(text);
        } else {
            write_best_effort(standard_error, text);
        }
    }

  private:
    CaptureBuffer* capture_;
};

}  // namespace

void report_failure(std::string_view message, SourcePosition position) noexcept {
    BacktraceMode mode = backtrace_mode();

    CaptureBuffer* capture = current_capture();
    // Must follow the read of the current capture, which is null from here on. Anything this
    // thread prints through the standard streams during the report now bypasses the buffer, whose
    // non-recursive mutex it would otherwise lock twice.
    ThreadCapture taken_off(nullptr);
    std::unique_lock<std::mutex> buffer_lock;
    if (capture) {
        buffer_lock = std::unique_lock(capture->mutex);
    }
    std::lock_guard report(report_lock());
    ReportSink sink(capture);

    std::string thread_line = "\nthread '";
    thread_line += current_thread_name();
    thread_line += "' (";
    thread_line += std::to_string(current_thread_number());
    thread_line += ") failed at ";
    thread_line += position.file;
    thread_line += ':';
    thread_line += std::to_string(position.line);
    thread_line += ':';
    thread_line += std::to_string(position.column);
    thread_line += ":\n";
    // With a 60-byte thread line, a message of up to 451 bytes goes out in one write; at 452 the
    // total is 513 and the report is written in pieces.
    if (thread_line.size() + message.size() + 1 <= single_write_limit) {
        std::string whole = thread_line;
        whole += message;
        whole += '\n';
        sink.write(whole);
    } else {
        sink.write(thread_line);
        sink.write(message);
        sink.write("\n");
    }

    switch (mode) {
        case BacktraceMode::none:
            // The exchange lets one failure in the process print this hint, even when several
            // threads fail at once.
            if (first_failure.exchange(false)) {
                sink.write(
                    "note: run with `BACKTRACE=1` environment variable to display a backtrace\n");
            }
            break;
        case BacktraceMode::short_:
            sink.write("stack backtrace:\n");
            sink.write(backtrace_text(mode));
            sink.write(
                "note: Some details are omitted, run with `BACKTRACE=full` for a verbose "
                "backtrace.\n");
            break;
        case BacktraceMode::full:
            sink.write("stack backtrace:\n");
            sink.write(backtrace_text(mode));
            break;
    }
}

void fail_with(std::string message, SourcePosition position) {
    // Comes before the throw because the report only views the message, which is then moved into
    // the exception.
    report_failure(message, position);
    throw TestFailure{std::move(message)};
}

}  // namespace harness
