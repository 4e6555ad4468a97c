#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "unique_fd.hpp"

namespace scan_enumeration {

using harness::Done;
using harness::ErrorKind;
using harness::Expected;
using harness::IoError;
using harness::unexpected;

namespace {

// The search path: PATH, or the system's default path when PATH is not set.
std::string search_path() {
    if (const char* path = std::getenv("PATH")) {
        return path;
    }
    const std::size_t size = confstr(_CS_PATH, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::string fallback(size, '\0');
    confstr(_CS_PATH, fallback.data(), size);
    fallback.pop_back();
    return fallback;
}

// The child changes its directory before its program is loaded, so a relative name is made
// absolute from the suite's own directory first.
Expected<std::string, IoError> absolute_name(const std::string& name) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(name, error);
    if (error) {
        return unexpected(IoError::os(error.value()));
    }
    return full.string();
}

bool is_executable_file(const std::string& candidate) {
    struct stat status {};
    return ::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(candidate.c_str(), X_OK) == 0;
}

struct Pipe {
    UniqueFd read_end;
    UniqueFd write_end;
};

Expected<Pipe, IoError> make_pipe() {
    int ends[2];
    // Close-on-exec from the start, so that a child started by another thread at the same time
    // never inherits a write end and keeps this pipe open.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return unexpected(IoError::last_os_error());
    }
    return Pipe{UniqueFd(ends[0]), UniqueFd(ends[1])};
}

class SpawnActions {
  public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }

    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

// A started child; one that was not waited for explicitly is waited for when this goes away.
class ChildProcess {
  public:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (pid_ > 0) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }

    // The exit code, absent when a signal ended the child.
    Expected<std::optional<int>, IoError> wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0) {
            if (errno != EINTR) {
                return unexpected(IoError::last_os_error());
            }
        }
        pid_ = -1;
        if (WIFEXITED(status)) {
            return std::optional<int>(WEXITSTATUS(status));
        }
        return std::optional<int>();
    }

  private:
    pid_t pid_;
};

// The read ends of both output pipes, drained side by side into the two texts.
struct OutputStreams {
    UniqueFd output;
    UniqueFd error;

    Expected<Done, IoError> drain(std::string& output_bytes, std::string& error_bytes) {
        std::array<pollfd, 2> polled = {pollfd{output.get(), POLLIN, 0},
                                        pollfd{error.get(), POLLIN, 0}};
        std::array<UniqueFd*, 2> ends = {&output, &error};
        std::array<std::string*, 2> sinks = {&output_bytes, &error_bytes};
        std::array<char, 65536> buffer;
        int open_streams = 2;
        while (open_streams > 0) {
            if (::poll(polled.data(), polled.size(), -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return unexpected(IoError::last_os_error());
            }
            for (std::size_t i = 0; i < polled.size(); ++i) {
                if (polled[i].fd < 0 || polled[i].revents == 0) {
                    continue;
                }
                ssize_t count = ::read(polled[i].fd, buffer.data(), buffer.size());
                if (count > 0) {
                    sinks[i]->append(buffer.data(), static_cast<std::size_t>(count));
                } else if (count == 0) {
                    ends[i]->reset();
                    polled[i].fd = -1;
                    --open_streams;
                } else if (errno != EINTR) {
                    return unexpected(IoError::last_os_error());
                }
            }
        }
        return Done{};
    }
};

}  // namespace

Expected<std::string, IoError> find_program(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return absolute_name(program);
    }
    const std::string directories = search_path();
    std::string_view rest = directories;
    while (true) {
        auto colon = rest.find(':');
        std::string_view directory = rest.substr(0, colon);
        // An empty entry names the current directory.
        std::string candidate = directory.empty() ? std::string(".") : std::string(directory);
        candidate += '/';
        candidate += program;
        if (is_executable_file(candidate)) {
            return absolute_name(candidate);
        }
        if (colon == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(colon + 1);
    }
    return unexpected(IoError::with_message(ErrorKind::NotFound, "program not found"));
}

Expected<CommandOutput, IoError> run_program(const std::string& program,
                                             std::span<const std::string> arguments,
                                             const std::filesystem::path& directory) {
    auto executable = find_program(program);
    if (!executable) {
        return unexpected(executable.error());
    }
    auto output_pipe = make_pipe();
    if (!output_pipe) {
        return unexpected(output_pipe.error());
    }
    auto error_pipe = make_pipe();
    if (!error_pipe) {
        return unexpected(error_pipe.error());
    }

    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), output_pipe.value().write_end.get(),
                                     STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), error_pipe.value().write_end.get(),
                                     STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(actions.get(), directory.c_str());

    std::vector<std::string> texts = {program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    int spawn_error = ::posix_spawn(&pid, executable.value().c_str(), actions.get(), nullptr,
                                    argv.data(), environ);
    output_pipe.value().write_end.reset();
    error_pipe.value().write_end.reset();
    if (spawn_error != 0) {
        return unexpected(IoError::os(spawn_error));
    }

    // Declared after the child, so that on an early return the pipes close before the child is
    // waited for: a child still writing then ends on the broken pipe instead of blocking.
    ChildProcess child(pid);
    OutputStreams streams{std::move(output_pipe.value().read_end),
                          std::move(error_pipe.value().read_end)};
    CommandOutput output;
    auto drained = streams.drain(output.standard_output, output.standard_error);
    if (!drained) {
        return unexpected(drained.error());
    }
    auto exit_code = child.wait();
    if (!exit_code) {
        return unexpected(exit_code.error());
    }
    output.exit_code = exit_code.value();
    return output;
}

}  // namespace scan_enumeration
