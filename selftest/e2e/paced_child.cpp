/*
 * Starts a program with posix_spawn and takes its standard output from a pipe only as the caller
 * asks, while its standard error goes to a file in memory that is read after the end. The public
 * constructor makes the pipe and hands both ends to the private one, which does the start.
 * read_until and finish both draw on read_some, which gathers the bytes in read_. finish comes
 * last and at most once: it moves read_ out, waits for the child and sets id_ to -1, which tells
 * the destructor that there is nothing left to kill.
 */
#include "paced_child.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace selftest {

namespace {

[[noreturn]] void fail(const std::string& what, int error) {
    throw std::runtime_error(what + ": " + std::strerror(error));
}

// This process's environment with the command's changes applied, as NAME=VALUE texts.
std::vector<std::string> environment_of(const ChildCommand& command) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        // A variable that the command names is dropped here even when its change has no value,
        // which is how it gets unset: A=1 and B=2 with A set to "3" and B to nothing leave A=3.
        if (!command.environment.contains(variable.substr(0, variable.find('=')))) {
            variables.push_back(variable);
        }
    }
    for (const auto& [name, value] : command.environment) {
        if (value) {
            variables.push_back(name + "=" + *value);
        }
    }
    return variables;
}

// The pointers reach into the texts, which must stay unchanged while they are in use; the null
// pointer ends the list.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The settings of the child's start, released with the object.
class SpawnSettings {
  public:
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSettings() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

}  // namespace

PacedChild::Descriptor::~Descriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

PacedChild::PacedChild(const ChildCommand& command) : PacedChild(command, pipe_ends()) {}

std::array<int, 2> PacedChild::pipe_ends() {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        fail("pipe2", errno);
    }
    return ends;
}

PacedChild::PacedChild(const ChildCommand& command, std::array<int, 2> ends)
    : out_(ends[0]), err_(::memfd_create("standard error", MFD_CLOEXEC)) {
    // This process's write end closes when the constructor returns. If it stayed open, read_some
    // would never see the end of the output.
    const Descriptor write_end(ends[1]);
    if (err_.get() < 0) {
        fail("memfd_create", errno);
    }
    SpawnSettings settings;
    posix_spawn_file_actions_addopen(&settings.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&settings.actions, write_end.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&settings.actions, err_.get(), STDERR_FILENO);
    // Every signal at its default disposition and none blocked, whatever this process does.
    sigset_t every_signal;
    sigset_t no_signal;
    sigfillset(&every_signal);
    sigemptyset(&no_signal);
    posix_spawnattr_setsigdefault(&settings.attributes, &every_signal);
    posix_spawnattr_setsigmask(&settings.attributes, &no_signal);
    // Without these flags both signal sets would be ignored.
    posix_spawnattr_setflags(&settings.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> arguments = {command.argument0.empty() ? command.program
                                                                    : command.argument0};
    arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
    std::vector<std::string> variables = environment_of(command);
    const int error =
        posix_spawn(&id_, command.program.c_str(), &settings.actions, &settings.attributes,
                    pointers_to(arguments).data(), pointers_to(variables).data());
    if (error != 0) {
        id_ = -1;
        fail("start " + command.program, error);
    }
}

PacedChild::~PacedChild() {
    // After finish id_ is -1, and kill with -1 would reach every process that this one may signal.
    if (id_ > 0) {
        ::kill(id_, SIGKILL);
        int status = 0;
        while (::waitpid(id_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

bool PacedChild::read_some() {
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(out_.get(), buffer, sizeof buffer);
        if (count > 0) {
            read_.append(buffer, static_cast<std::size_t>(count));
            return true;
        }
        if (count == 0) {
            return false;
        }
        if (errno != EINTR) {
            fail("read the standard output", errno);
        }
    }
}

bool PacedChild::read_until(std::string_view text) {
    // The search covers everything read so far, so a text that falls across two reads is found.
    while (read_.find(text) == std::string::npos) {
        if (!read_some()) {
            return false;
        }
    }
    return true;
}

ChildResult PacedChild::finish() {
    // The pipe is emptied before the wait: a child still blocked in a write would never end.
    while (read_some()) {
    }
    int status = 0;
    while (::waitpid(id_, &status, 0) < 0) {
        if (errno != EINTR) {
            fail("wait for the child", errno);
        }
    }
    // Once waited for, the id may go to another process, which the destructor must not kill.
    id_ = -1;
    ChildResult result{std::move(read_), {}, std::nullopt, std::nullopt};
    char buffer[4096];
    off_t offset = 0;
    // The child's standard error shares its file offset with err_, so a plain read would start at
    // the end of what was written; pread counts its own offset from 0.
    for (ssize_t count = 0; (count = ::pread(err_.get(), buffer, sizeof buffer, offset)) > 0;
         offset += count) {
        result.err.append(buffer, static_cast<std::size_t>(count));
    }
    if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

}  // namespace selftest
