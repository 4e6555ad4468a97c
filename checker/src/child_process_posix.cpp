/*
 * Runs a child through posix_spawnp and collects its exit status and both output streams.
 * `run_process` makes two pipes, describes the child's descriptors, directory and signals in
 * FileActions and SpawnAttributes, and hands the read ends to a Child once the spawn has
 * succeeded. It then drains the pipes to their end before it waits, since a child blocked on a
 * full pipe would never exit. An exception after the spawn leaves the cleanup to the destructor of
 * Child.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <system_error>

#include "unique_fd.hpp"

extern char** environ;

namespace ferrule {
namespace {

[[noreturn]] void throw_errno(int code, const std::string& what) {
    throw std::system_error(code, std::generic_category(), what);
}

struct Pipe {
    UniqueFd read_end;
    UniqueFd write_end;
};

// Both ends are close-on-exec, so the child keeps neither under its original number. The copies
// that dup2 makes onto its standard streams lack that flag and survive the exec.
Pipe make_pipe() {
    std::array<int, 2> fds{};
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
        throw_errno(errno, "pipe");
    }
    return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

// Owns a posix_spawn file-actions object.
class FileActions {
  public:
    // The posix_spawn functions return the error number instead of setting errno, so `rc` is what
    // gets thrown.
    FileActions() {
        if (const int rc = ::posix_spawn_file_actions_init(&actions_); rc != 0) {
            throw_errno(rc, "posix_spawn_file_actions_init");
        }
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }

    void open(int fd, const char* path, int flags) {
        check(::posix_spawn_file_actions_addopen(&actions_, fd, path, flags, 0));
    }
    void dup2(int from, int to) { check(::posix_spawn_file_actions_adddup2(&actions_, from, to)); }
    void chdir(const char* path) { check(::posix_spawn_file_actions_addchdir_np(&actions_, path)); }

    const posix_spawn_file_actions_t* get() const { return &actions_; }

  private:
    static void check(int rc) {
        if (rc != 0) {
            throw_errno(rc, "posix_spawn_file_actions");
        }
    }
    posix_spawn_file_actions_t actions_;
};

// Owns a posix_spawn attributes object that starts the child with every signal at its default
// action and none blocked, whatever this process ignores or blocks (a child that inherited an
// ignored SIGPIPE would go on writing into a closed pipe).
class SpawnAttributes {
  public:
    SpawnAttributes() {
        if (const int rc = ::posix_spawnattr_init(&attributes_); rc != 0) {
            throw_errno(rc, "posix_spawnattr_init");
        }
        // The action of SIGKILL and SIGSTOP cannot be changed, so both are left out of the set.
        sigset_t defaulted;
        ::sigfillset(&defaulted);
        ::sigdelset(&defaulted, SIGKILL);
        ::sigdelset(&defaulted, SIGSTOP);
        sigset_t unblocked;
        ::sigemptyset(&unblocked);
        // The destructor does not run for an object whose constructor throws, so the initialized
        // attributes are destroyed here.
        try {
            check(::posix_spawnattr_setsigdefault(&attributes_, &defaulted));
            check(::posix_spawnattr_setsigmask(&attributes_, &unblocked));
            check(::posix_spawnattr_setflags(&attributes_,
                                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));
        } catch (...) {
            ::posix_spawnattr_destroy(&attributes_);
            throw;
        }
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }

    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    static void check(int rc) {
        if (rc != 0) {
            throw_errno(rc, "posix_spawnattr");
        }
    }
    posix_spawnattr_t attributes_;
};

// A started child. Destroying it without `wait` closes the pipes first, so that a child still
// writing gets an error instead of blocking, and then reaps it.
class Child {
  public:
    Child(pid_t pid, UniqueFd out, UniqueFd err)
        : pid_(pid), out_(std::move(out)), err_(std::move(err)) {}
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        out_.reset();
        err_.reset();
        if (pid_ > 0) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }

    // Polls both pipes without a timeout and appends what is ready to the matching string, at most
    // 65536 bytes per read, until both have reached end of file. A grandchild that holds a write
    // end open keeps this waiting even after the child has exited.
    void drain(std::string& out, std::string& err) {
        std::array<pollfd, 2> fds{pollfd{out_.get(), POLLIN, 0}, pollfd{err_.get(), POLLIN, 0}};
        std::array<std::string*, 2> sinks{&out, &err};
        std::vector<char> buffer(65536);
        while (fds[0].fd >= 0 || fds[1].fd >= 0) {
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw_errno(errno, "poll");
            }
            for (std::size_t i = 0; i < fds.size(); ++i) {
                // Any event leads to a read, not just POLLIN: a hang-up may arrive alone, and the
                // read returning 0 is what ends the stream.
                if (fds[i].fd < 0 || fds[i].revents == 0) {
                    continue;
                }
                const ssize_t count = ::read(fds[i].fd, buffer.data(), buffer.size());
                if (count > 0) {
                    sinks[i]->append(buffer.data(), static_cast<std::size_t>(count));
                } else if (count == 0) {
                    // poll skips a negative descriptor and sets its revents to 0, so the finished
                    // stream drops out while the other goes on. The descriptor itself stays owned
                    // by `out_` or `err_`.
                    fds[i].fd = -1;
                } else if (errno != EINTR && errno != EAGAIN) {
                    throw_errno(errno, "read from child");
                }
            }
        }
    }

    int wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0) {
            if (errno != EINTR) {
                throw_errno(errno, "waitpid");
            }
        }
        // Marks the child as reaped, so that the destructor does not wait for the same pid again.
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_;
    UniqueFd out_;
    UniqueFd err_;
};

}  // namespace

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& cwd) {
    Pipe out = make_pipe();
    Pipe err = make_pipe();

    const SpawnAttributes attributes;
    FileActions actions;
    actions.open(STDIN_FILENO, "/dev/null", O_RDONLY);
    actions.dup2(out.write_end.get(), STDOUT_FILENO);
    actions.dup2(err.write_end.get(), STDERR_FILENO);
    actions.chdir(cwd.c_str());

    // The spawn call takes a null-terminated array of char* but does not modify the strings. The
    // pointers stay valid because `program` and `args` outlive the call.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (const int rc = ::posix_spawnp(&pid, program.c_str(), actions.get(), attributes.get(),
                                      argv.data(), environ);
        rc != 0) {
        throw_errno(rc, "cannot start " + program);
    }
    Child child(pid, std::move(out.read_end), std::move(err.read_end));
    // The parent's write ends must be closed before draining: while one is open, its pipe never
    // reports end of file and `drain` would not return.
    out.write_end.reset();
    err.write_end.reset();

    ProcessResult result;
    child.drain(result.out, result.err);
    const int status = child.wait();
    // A child that exits with 3 gives exit_code 3 and no term_signal; one ended by SIGKILL gives
    // term_signal 9 and no exit_code.
    if (WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.term_signal = WTERMSIG(status);
    }
    return result;
}

}  // namespace ferrule
