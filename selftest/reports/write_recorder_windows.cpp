/*
 * Records writes through a named pipe in message mode, so that each write can be read back as one
 * message. The constructor makes both ends and gives the writing one to the output as a
 * descriptor. take_writes then reads message after message until the pipe is empty, and the
 * destructor closes both ends.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "write_recorder.hpp"

namespace harness {

// The reading end of a message-mode pipe, and the writing end as a descriptor.
struct WriteRecorder::Channel {
    HANDLE reading = INVALID_HANDLE_VALUE;
    int writing = -1;
};

namespace {

// Room for every write a test makes before it reads them.
constexpr DWORD pipe_room = 1 << 20;

WriteRecorder::Channel* message_pipe() {
    // Together with the process id, the counter gives each pipe its own name, even with several
    // recorders in one process.
    static std::atomic<unsigned> count{0};
    const std::wstring name = L"\\\\.\\pipe\\selftest-writes-" +
                              std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++count);
    auto* channel = new WriteRecorder::Channel;
    channel->reading = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND,
                                          PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1,
                                          0, pipe_room, 0, nullptr);
    // Opens the pipe by name, so it must come after the pipe's creation.
    const HANDLE writing =
        ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (channel->reading == INVALID_HANDLE_VALUE || writing == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot make a message pipe: " << ::GetLastError();
        return channel;
    }
    // The descriptor takes over the handle, so closing the descriptor closes both.
    channel->writing = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(writing), _O_BINARY);
    return channel;
}

}  // namespace

WriteRecorder::WriteRecorder() : channel_(message_pipe()), output_(channel_->writing) {}

WriteRecorder::~WriteRecorder() {
    ::_close(channel_->writing);
    ::CloseHandle(channel_->reading);
}

std::vector<std::string> WriteRecorder::take_writes() {
    std::vector<std::string> writes;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        DWORD waiting = 0;
        // Asks first because the pipe is in waiting mode: ReadFile on an empty pipe would block.
        if (!::PeekNamedPipe(channel_->reading, nullptr, 0, nullptr, &waiting, nullptr) ||
            waiting == 0) {
            break;
        }
        DWORD count = 0;
        if (!::ReadFile(channel_->reading, buffer.data(), static_cast<DWORD>(buffer.size()), &count,
                        nullptr)) {
            break;
        }
        writes.emplace_back(buffer.data(), count);
    }
    return writes;
}

}  // namespace harness
