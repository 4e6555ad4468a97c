// A test that stops its own run by a signal while a child of its own is still running.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <thread>

#include "fixture_tests.hpp"
#include "harness/check.hpp"

namespace fixture {

// FIXTURE_STOP_SIGNAL names the signal ("INT" or "TERM"); the child's process id is written to
// the file FIXTURE_CHILD_ID_FILE names. The child has the null device for its output, so that
// it holds no pipe of whoever runs this suite.
void stops_its_own_run() {
    const char* signal_name = std::getenv("FIXTURE_STOP_SIGNAL");
    const char* id_file = std::getenv("FIXTURE_CHILD_ID_FILE");
    if (signal_name == nullptr || id_file == nullptr) {
        harness::fail_test("FIXTURE_STOP_SIGNAL and FIXTURE_CHILD_ID_FILE must be set");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "/bin/sleep";
    char duration[] = "300";
    char* arguments[] = {program, duration, nullptr};
    pid_t child = 0;
    const int error = posix_spawn(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        harness::fail_test("cannot start the child: {}", error);
    }
    std::ofstream(id_file) << child;
    ::kill(::getpid(), std::string_view(signal_name) == "INT" ? SIGINT : SIGTERM);
    // The stop ends the process long before this does.
    std::this_thread::sleep_for(std::chrono::seconds(300));
}

}  // namespace fixture
