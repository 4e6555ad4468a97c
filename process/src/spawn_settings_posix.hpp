// What posix_spawn is given besides the program and its arguments: the file actions that set up
// the child's descriptors and directory, and the attributes that set up its signals.
#pragma once

#include <spawn.h>

#include "support/expected.hpp"
#include "support/io_error.hpp"

namespace process {

class SpawnActions {
  public:
    SpawnActions();
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions();

    // Each records one step the child takes before its program is loaded; the first error of
    // making or recording is kept, and later steps are then not recorded.
    void open(int fd, const char* path, int flags, mode_t mode);
    void duplicate(int from, int to);
    void change_directory(const char* directory);

    // Done when the actions were made and every step recorded; else the first error.
    harness::Expected<harness::Done, harness::IoError> status() const;
    const posix_spawn_file_actions_t* get() const { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
    int error_ = 0;
    bool made_ = false;
};

// Every signal at its default disposition and an empty signal mask in the child: a disposition
// this process set to "ignore" (as it does for SIGPIPE) and the calling thread's mask would
// otherwise pass on to it.
class SpawnAttributes {
  public:
    SpawnAttributes();
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    ~SpawnAttributes();

    harness::Expected<harness::Done, harness::IoError> status() const;
    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
    int error_ = 0;
    bool made_ = false;
};

}  // namespace process
