/*
 * Keeps each thread's name in thread-local storage, so naming one thread leaves the others
 * unchanged; the fallback counter is the only state threads share.
 */
#include "failure/thread_identity.hpp"

#include <atomic>
#include <optional>

#include "platform/thread_number.hpp"

namespace harness {

namespace {

thread_local std::optional<std::string_view> thread_name;

}  // namespace

std::string_view current_thread_name() {
    if (thread_name) {
        return *thread_name;
    }
    return on_main_thread() ? "main" : "<unnamed>";
}

void set_current_thread_name(std::string_view name) {
    thread_name = name;
}

unsigned long current_thread_number() {
    const unsigned long os_number = os_thread_number();
    if (os_number != 0) {
        return os_number;
    }
    static std::atomic<unsigned long> counter{0};
    // Initialised once per thread, on its first arrival here, so later calls return the same
    // number.
    thread_local unsigned long runtime_number = ++counter;
    return runtime_number;
}

}  // namespace harness
