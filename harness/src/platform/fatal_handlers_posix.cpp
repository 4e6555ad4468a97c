#include <ucontext.h>
#include <unistd.h>

#include <csignal>
#include <iterator>
#include <string_view>

#include "platform/fatal_handlers.hpp"
#include "platform/stop_signals.hpp"

namespace harness {

namespace {

struct NamedSignal {
    int signal;
    std::string_view name;
};

constexpr NamedSignal fatal_signals[] = {{SIGABRT, "SIGABRT"},
                                         {SIGSEGV, "SIGSEGV"},
                                         {SIGBUS, "SIGBUS"},
                                         {SIGFPE, "SIGFPE"},
                                         {SIGILL, "SIGILL"}};
struct sigaction previous_actions[std::size(fatal_signals)];

void (*installed_notice)(const FatalFault&) = nullptr;

// The instruction where the interrupted thread stopped, on the processors whose register names
// are known here.
const void* stopped_at(const void* context) {
    [[maybe_unused]] const auto& machine = static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return reinterpret_cast<const void*>(machine.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<const void*>(machine.pc);
#else
    return nullptr;
#endif
}

void on_fatal_signal(int signal_number, siginfo_t*, void* context) {
    installed_notice(FatalFault{signal_number, 0, stopped_at(context)});
    // The signal now ends the process as it would have without this handler.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(signal_number, &default_action, nullptr);
    ::raise(signal_number);
}

}  // namespace

std::string fault_name(const FatalFault& fault) {
    for (const NamedSignal& named : fatal_signals) {
        if (named.signal == fault.signal) {
            return std::string(named.name);
        }
    }
    return "signal " + std::to_string(fault.signal);
}

void install_fatal_handlers(void (*notice)(const FatalFault&)) {
    installed_notice = notice;
    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    // On the thread's alternate stack where it has one: a thread whose own stack is used up
    // could not run the handler there. The handler stays installed while it runs, so that the
    // same signal on another thread meanwhile waits in it instead of ending the process early.
    action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(fatal_signals); ++i) {
        ::sigaction(fatal_signals[i].signal, &action, &previous_actions[i]);
    }
}

void restore_fatal_handlers() {
    for (std::size_t i = 0; i < std::size(fatal_signals); ++i) {
        ::sigaction(fatal_signals[i].signal, &previous_actions[i], nullptr);
    }
}

void wait_for_the_end_of_the_process() {
    for (;;) {
        ::pause();
    }
}

void end_by_fault(const FatalFault& fault) {
    end_by_signal(fault.signal);
}

}  // namespace harness
