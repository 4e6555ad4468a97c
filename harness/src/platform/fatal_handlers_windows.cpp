#include <windows.h>

#include <csignal>

#include "platform/fatal_handlers.hpp"

namespace harness {

namespace {

void (*installed_notice)() = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;
void (*previous_abort_handler)(int) = SIG_DFL;

// An exception no handler took (an access violation, a stack overflow): the process ends as the
// system's own handling ends it.
LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* exception) {
    installed_notice();
    if (previous_filter != nullptr) {
        return previous_filter(exception);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// abort() raises SIGABRT in the C runtime; the runtime resets the handler before calling it, so
// raising the signal again ends the process as abort() would have.
void on_abort(int signal_number) {
    installed_notice();
    ::raise(signal_number);
}

}  // namespace

void install_fatal_handlers(void (*notice)()) {
    installed_notice = notice;
    previous_filter = ::SetUnhandledExceptionFilter(on_unhandled_exception);
    previous_abort_handler = std::signal(SIGABRT, on_abort);
}

void restore_fatal_handlers() {
    std::signal(SIGABRT, previous_abort_handler);
    ::SetUnhandledExceptionFilter(previous_filter);
}

void wait_for_the_end_of_the_process() {
    for (;;) {
        ::Sleep(INFINITE);
    }
}

}  // namespace harness
