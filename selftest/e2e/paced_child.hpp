// A child whose standard output a test reads at its own pace, so that the test can act at a known
// point of the output: a child that writes more than the pipe holds waits there until the test
// reads on.
#pragma once

#include <sys/types.h>

#include <array>
#include <string>
#include <string_view>

#include "child_run.hpp"

namespace selftest {

class PacedChild {
  public:
    // Starts the command's program with its arguments and environment changes (its other
    // settings are not used): the null device as standard input, a pipe as standard output, a
    // file in memory as standard error, every signal at its default disposition and none blocked.
    // Throws when it cannot.
    explicit PacedChild(const ChildCommand& command);
    // A child not yet waited for is killed and waited for.
    ~PacedChild();
    PacedChild(const PacedChild&) = delete;
    PacedChild& operator=(const PacedChild&) = delete;

    pid_t id() const { return id_; }
    // Reads standard output until what has been read holds `text`; false when the output ends
    // first.
    bool read_until(std::string_view text);
    // Reads the rest of standard output and waits for the child.
    ChildResult finish();

  private:
    // A file descriptor, closed with the object.
    class Descriptor {
      public:
        explicit Descriptor(int fd = -1) : fd_(fd) {}
        ~Descriptor();
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        int get() const { return fd_; }

      private:
        int fd_;
    };

    static std::array<int, 2> pipe_ends();
    PacedChild(const ChildCommand& command, std::array<int, 2> ends);
    // Reads what is there; false at the end of the output.
    bool read_some();

    Descriptor out_;
    Descriptor err_;
    pid_t id_ = -1;
    std::string read_;
};

}  // namespace selftest
