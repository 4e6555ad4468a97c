/*
 * Copies main's arguments unchanged, and ignores SIGPIPE so that such a write fails with EPIPE.
 */
#include <csignal>

#include "platform/command_line.hpp"

namespace harness {

std::vector<std::string> command_line_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void keep_running_on_broken_pipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace harness
