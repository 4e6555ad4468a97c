// A test that stops its own run by a console control event while a child of its own is still
// running.
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "fixture_tests.hpp"
#include "harness/check.hpp"

namespace fixture {

namespace {

// The child: this program running this test once more with FIXTURE_STOP_SIGNAL set to "CHILD",
// which only waits. It has the null device for its standard streams, so that it holds no pipe of
// whoever runs this suite. Its process, or none when it could not be started.
PROCESS_INFORMATION start_waiting_child() {
    wchar_t program[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (length == 0 || length == MAX_PATH) {
        return {};
    }
    std::wstring command_line = L"\"";
    command_line += program;
    command_line += L"\" --include-ignored --exact stops_its_own_run";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE null_device =
        ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      &inherited, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = null_device;
    ::SetEnvironmentVariableW(L"FIXTURE_STOP_SIGNAL", L"CHILD");
    PROCESS_INFORMATION child{};
    const BOOL started = ::CreateProcessW(program, command_line.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &startup, &child);
    ::CloseHandle(null_device);
    if (!started) {
        return {};
    }
    ::CloseHandle(child.hThread);
    return child;
}

}  // namespace

// FIXTURE_STOP_SIGNAL names the stop ("INT": Ctrl-C, "TERM": Ctrl-Break), sent to every process
// of the console; the child's process id is written to the file FIXTURE_CHILD_ID_FILE names.
void stops_its_own_run() {
    const char* signal_name = std::getenv("FIXTURE_STOP_SIGNAL");
    const char* id_file = std::getenv("FIXTURE_CHILD_ID_FILE");
    if (signal_name == nullptr || id_file == nullptr) {
        harness::fail_test("FIXTURE_STOP_SIGNAL and FIXTURE_CHILD_ID_FILE must be set");
    }
    if (std::string_view(signal_name) != "CHILD") {
        const PROCESS_INFORMATION child = start_waiting_child();
        if (child.hProcess == nullptr) {
            harness::fail_test("cannot start the child: {}", ::GetLastError());
        }
        std::ofstream(id_file) << child.dwProcessId;
        const DWORD event =
            std::string_view(signal_name) == "INT" ? CTRL_C_EVENT : CTRL_BREAK_EVENT;
        if (!::GenerateConsoleCtrlEvent(event, 0)) {
            const DWORD error = ::GetLastError();
            // Without the stop nothing would end the child.
            ::TerminateProcess(child.hProcess, 1);
            harness::fail_test("cannot send the console event: {}", error);
        }
    }
    // The stop ends the process long before this does.
    std::this_thread::sleep_for(std::chrono::seconds(300));
}

}  // namespace fixture
