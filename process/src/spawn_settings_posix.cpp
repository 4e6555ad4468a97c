#include "spawn_settings_posix.hpp"

#include <csignal>

namespace process {

using harness::Done;
using harness::Expected;
using harness::IoError;
using harness::unexpected;

SpawnActions::SpawnActions()
    : error_(posix_spawn_file_actions_init(&actions_)), made_(error_ == 0) {}

SpawnActions::~SpawnActions() {
    if (made_) {
        posix_spawn_file_actions_destroy(&actions_);
    }
}

void SpawnActions::open(int fd, const char* path, int flags, mode_t mode) {
    if (error_ == 0) {
        error_ = posix_spawn_file_actions_addopen(&actions_, fd, path, flags, mode);
    }
}

void SpawnActions::duplicate(int from, int to) {
    if (error_ == 0) {
        error_ = posix_spawn_file_actions_adddup2(&actions_, from, to);
    }
}

void SpawnActions::change_directory(const char* directory) {
    if (error_ == 0) {
        error_ = posix_spawn_file_actions_addchdir_np(&actions_, directory);
    }
}

Expected<Done, IoError> SpawnActions::status() const {
    if (error_ != 0) {
        return unexpected(IoError::os(error_));
    }
    return Done{};
}

SpawnAttributes::SpawnAttributes() {
    error_ = posix_spawnattr_init(&attributes_);
    if (error_ != 0) {
        return;
    }
    made_ = true;
    sigset_t every_signal;
    sigset_t no_signal;
    sigfillset(&every_signal);
    sigemptyset(&no_signal);
    if ((error_ = posix_spawnattr_setsigdefault(&attributes_, &every_signal)) == 0 &&
        (error_ = posix_spawnattr_setsigmask(&attributes_, &no_signal)) == 0) {
        error_ =
            posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
}

SpawnAttributes::~SpawnAttributes() {
    if (made_) {
        posix_spawnattr_destroy(&attributes_);
    }
}

Expected<Done, IoError> SpawnAttributes::status() const {
    if (error_ != 0) {
        return unexpected(IoError::os(error_));
    }
    return Done{};
}

}  // namespace process
