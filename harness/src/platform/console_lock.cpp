/*
 * Hands each caller a reference to the same process-wide mutex.
 */
#include "platform/console_lock.hpp"

namespace harness {

std::mutex& console_lock() {
    static std::mutex lock;
    return lock;
}

}  // namespace harness
