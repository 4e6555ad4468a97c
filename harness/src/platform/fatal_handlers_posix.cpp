#include <csignal>
#include <iterator>

#include "platform/fatal_handlers.hpp"

namespace harness {

namespace {

constexpr int fatal_signals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction previous_actions[std::size(fatal_signals)];

void (*installed_notice)() = nullptr;

void on_fatal_signal(int signal_number) {
    installed_notice();
    // The handler was installed to run once; the signal now ends the process as it would have.
    ::raise(signal_number);
}

}  // namespace

void install_fatal_handlers(void (*notice)()) {
    installed_notice = notice;
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    // On the thread's alternate stack where it has one: a thread whose own stack is used up
    // could not run the handler there.
    action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(fatal_signals); ++i) {
        ::sigaction(fatal_signals[i], &action, &previous_actions[i]);
    }
}

void restore_fatal_handlers() {
    for (std::size_t i = 0; i < std::size(fatal_signals); ++i) {
        ::sigaction(fatal_signals[i], &previous_actions[i], nullptr);
    }
}

}  // namespace harness
