// A report destination that keeps every write(2) apart: a sequenced-packet socket pair delivers
// each write as one message, so tests can tell how many writes a writer made and what each held.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "report/output.hpp"

namespace harness {

class WriteRecorder {
  public:
    WriteRecorder() : fds_(socket_pair()), output_(fds_[0]) {}
    ~WriteRecorder() {
        close(fds_[0]);
        close(fds_[1]);
    }
    WriteRecorder(const WriteRecorder&) = delete;
    WriteRecorder& operator=(const WriteRecorder&) = delete;

    Output& output() { return output_; }

    // The writes made since the last call, one element each.
    std::vector<std::string> take_writes() {
        std::vector<std::string> writes;
        std::vector<char> buffer(1 << 20);
        for (;;) {
            const ssize_t count = recv(fds_[1], buffer.data(), buffer.size(), 0);
            if (count <= 0) {
                break;
            }
            writes.emplace_back(buffer.data(), static_cast<std::size_t>(count));
        }
        return writes;
    }

  private:
    static std::array<int, 2> socket_pair() {
        std::array<int, 2> fds{-1, -1};
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds.data()) != 0) {
            ADD_FAILURE() << "socketpair failed";
        }
        fcntl(fds[1], F_SETFL, O_NONBLOCK);
        return fds;
    }

    std::array<int, 2> fds_;
    Output output_;
};

}  // namespace harness
