#include <windows.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/fatal_handlers.hpp"

namespace harness {

namespace {

// How the C runtime's abort() ends a process.
constexpr int aborted_status = 3;

void (*installed_notice)(const FatalFault&) = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;
void (*previous_abort_handler)(int) = SIG_DFL;

// The signal that stands for an exception, as the C runtime maps them; 0 for the others.
int signal_of(DWORD code) {
    switch (code) {
        case EXCEPTION_ACCESS_VIOLATION:
        case EXCEPTION_STACK_OVERFLOW:
        case EXCEPTION_IN_PAGE_ERROR:
            return SIGSEGV;
        case EXCEPTION_ILLEGAL_INSTRUCTION:
        case EXCEPTION_PRIV_INSTRUCTION:
            return SIGILL;
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_INT_OVERFLOW:
        case EXCEPTION_FLT_DENORMAL_OPERAND:
        case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        case EXCEPTION_FLT_INEXACT_RESULT:
        case EXCEPTION_FLT_INVALID_OPERATION:
        case EXCEPTION_FLT_OVERFLOW:
        case EXCEPTION_FLT_STACK_CHECK:
        case EXCEPTION_FLT_UNDERFLOW:
            return SIGFPE;
        default:
            return 0;
    }
}

// An exception no handler took (an access violation, a stack overflow): the process ends as the
// system's own handling ends it.
LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    installed_notice(FatalFault{signal_of(code), code});
    if (previous_filter != nullptr) {
        return previous_filter(exception);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// abort() raises SIGABRT in the C runtime; the runtime resets the handler before calling it, so
// raising the signal again ends the process as abort() would have.
void on_abort(int signal_number) {
    installed_notice(FatalFault{signal_number, 0});
    ::raise(signal_number);
}

}  // namespace

std::string fault_name(const FatalFault& fault) {
    switch (fault.signal) {
        case SIGABRT:
            return "SIGABRT";
        case SIGSEGV:
            return "SIGSEGV";
        case SIGILL:
            return "SIGILL";
        case SIGFPE:
            return "SIGFPE";
        default:
            break;
    }
    char text[32];
    std::snprintf(text, sizeof text, "exception 0x%08lX", static_cast<unsigned long>(fault.code));
    return text;
}

void install_fatal_handlers(void (*notice)(const FatalFault&)) {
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

void end_by_fault(const FatalFault& fault) {
    const UINT status = fault.code != 0 ? fault.code : aborted_status;
    ::TerminateProcess(::GetCurrentProcess(), status);
    ::ExitProcess(status);
}

}  // namespace harness
