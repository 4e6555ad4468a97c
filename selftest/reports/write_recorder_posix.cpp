/*
 * Records writes through a Unix socket pair whose sequenced packets keep message borders. The
 * constructor gives the first descriptor to the output, and take_writes drains the second until no
 * message waits. The destructor closes both.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

#include "write_recorder.hpp"

namespace harness {

struct WriteRecorder::Channel {
    std::array<int, 2> fds{-1, -1};
};

namespace {

WriteRecorder::Channel* socket_pair() {
    auto* channel = new WriteRecorder::Channel;
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, channel->fds.data()) != 0) {
        ADD_FAILURE() << "socketpair failed";
    }
    // Only the reading end is non-blocking: recv then fails on an empty queue, which ends the loop
    // in take_writes, where it would otherwise wait forever.
    fcntl(channel->fds[1], F_SETFL, O_NONBLOCK);
    return channel;
}

}  // namespace

// Relies on channel_ being declared before output_, since members are initialised in that order.
WriteRecorder::WriteRecorder() : channel_(socket_pair()), output_(channel_->fds[0]) {}

WriteRecorder::~WriteRecorder() {
    close(channel_->fds[0]);
    close(channel_->fds[1]);
}

std::vector<std::string> WriteRecorder::take_writes() {
    std::vector<std::string> writes;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t count = recv(channel_->fds[1], buffer.data(), buffer.size(), 0);
        if (count <= 0) {
            break;
        }
        writes.emplace_back(buffer.data(), static_cast<std::size_t>(count));
    }
    return writes;
}

}  // namespace harness
