// A test that waits for a child of its own that only sleeps: it hangs until something ends the
// child.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "fixture_tests.hpp"
#include "harness/check.hpp"

namespace fixture {

// The child's process id is written to the file FIXTURE_CHILD_ID_FILE names. The child has the
// null device for its output, so that it holds no pipe of whoever runs this suite. Once the child
// has ended the test says so and returns.
void hangs_with_a_child() {
    const char* id_file = std::getenv("FIXTURE_CHILD_ID_FILE");
    if (id_file == nullptr) {
        harness::fail_test("FIXTURE_CHILD_ID_FILE must be set");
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
    std::cout << "started a child\n";
    int status = 0;
    ::waitpid(child, &status, 0);
    std::cout << "the child ended\n";
}

}  // namespace fixture
