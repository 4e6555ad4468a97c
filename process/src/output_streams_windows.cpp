#include "output_streams_windows.hpp"

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace process {

using harness::Done;
using harness::Expected;
using harness::IoError;
using harness::unexpected;

namespace {

constexpr DWORD kBufferBytes = 65536;

// One overlapped read at a time on a stream's reading end, with the event it signals and the
// buffer it fills. A read still under way when the owner goes away is cancelled and waited for,
// so that the system never writes into a buffer that is gone.
class StreamReader {
  public:
    explicit StreamReader(OutputStream& stream)
        : stream_(stream),
          event_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          buffer_(kBufferBytes) {}
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;
    ~StreamReader() {
        if (pending_) {
            ::CancelIoEx(stream_.read_end.get(), &overlapped_);
            DWORD count = 0;
            ::GetOverlappedResult(stream_.read_end.get(), &overlapped_, &count, TRUE);
        }
    }

    bool made() const { return event_.valid(); }
    bool open() const { return stream_.read_end.valid(); }
    HANDLE event() const { return event_.get(); }

    // Starts the next read; the stream's end closes it instead.
    Expected<Done, IoError> start() {
        overlapped_ = OVERLAPPED{};
        overlapped_.hEvent = event_.get();
        // A read that completes at once signals the event as well, so every read is collected
        // in `finish`.
        if (!::ReadFile(stream_.read_end.get(), buffer_.data(), kBufferBytes, nullptr,
                        &overlapped_)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_BROKEN_PIPE) {
                stream_.read_end.reset();
                return Done{};
            }
            if (error != ERROR_IO_PENDING) {
                return unexpected(IoError::os(static_cast<int>(error)));
            }
        }
        pending_ = true;
        return Done{};
    }

    // Takes what the read that signalled the event brought, then starts the next one.
    Expected<Done, IoError> finish() {
        DWORD count = 0;
        const bool read =
            ::GetOverlappedResult(stream_.read_end.get(), &overlapped_, &count, FALSE);
        pending_ = false;
        if (!read) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_BROKEN_PIPE) {
                stream_.read_end.reset();
                return Done{};
            }
            return unexpected(IoError::os(static_cast<int>(error)));
        }
        stream_.sink->append(buffer_.data(), count);
        return start();
    }

  private:
    OutputStream& stream_;
    UniqueHandle event_;
    std::vector<char> buffer_;
    OVERLAPPED overlapped_{};
    bool pending_ = false;
};

}  // namespace

Expected<OutputPipe, IoError> make_output_pipe() {
    static std::atomic<unsigned long> made{0};
    const std::wstring name = L"\\\\.\\pipe\\process-output-" +
                              std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(made.fetch_add(1));
    // The first instance of this name, or an error: no other process can have slipped in a pipe
    // of the same name.
    UniqueHandle read_end(::CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
        kBufferBytes, 0, nullptr));
    if (!read_end.valid()) {
        return unexpected(IoError::last_os_error());
    }
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    UniqueHandle write_end(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inheritable,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!write_end.valid()) {
        return unexpected(IoError::last_os_error());
    }
    return OutputPipe{std::move(read_end), std::move(write_end)};
}

Expected<Done, IoError> drain(std::array<OutputStream, 2>& streams) {
    // Destroyed in reverse order, each cancelling its own read.
    std::array<std::optional<StreamReader>, 2> readers;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (!streams[i].read_end.valid()) {
            continue;
        }
        StreamReader& reader = readers[i].emplace(streams[i]);
        if (!reader.made()) {
            return unexpected(IoError::last_os_error());
        }
        if (auto started = reader.start(); !started) {
            return unexpected(started.error());
        }
    }
    for (;;) {
        std::vector<HANDLE> events;
        std::vector<StreamReader*> waiting;
        for (auto& reader : readers) {
            if (reader && reader->open()) {
                events.push_back(reader->event());
                waiting.push_back(&*reader);
            }
        }
        if (events.empty()) {
            return Done{};
        }
        const DWORD signalled = ::WaitForMultipleObjects(static_cast<DWORD>(events.size()),
                                                         events.data(), FALSE, INFINITE);
        if (signalled >= WAIT_OBJECT_0 + events.size()) {
            return unexpected(IoError::last_os_error());
        }
        if (auto finished = waiting[signalled - WAIT_OBJECT_0]->finish(); !finished) {
            return unexpected(finished.error());
        }
    }
}

}  // namespace process
