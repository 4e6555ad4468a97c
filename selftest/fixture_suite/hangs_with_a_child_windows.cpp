// A test that waits for a child of its own that only sleeps: it hangs until something ends the
// child.
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "fixture_tests.hpp"
#include "harness/check.hpp"

namespace fixture {

namespace {

// The child: this program running its test waits_for_a_signal, which only sleeps, with the null
// device for its standard streams, so that it holds no pipe of whoever runs this suite. Its
// process, or none when it could not be started.
PROCESS_INFORMATION start_sleeping_child() {
    wchar_t program[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (length == 0 || length == MAX_PATH) {
        return {};
    }
    std::wstring command_line = L"\"";
    command_line += program;
    command_line += L"\" --include-ignored --exact waits_for_a_signal";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE null_device =
        ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      &inherited, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = null_device;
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

// The child's process id is written to the file FIXTURE_CHILD_ID_FILE names. Once the child has
// ended the test says so and returns.
void hangs_with_a_child() {
    const char* id_file = std::getenv("FIXTURE_CHILD_ID_FILE");
    if (id_file == nullptr) {
        harness::fail_test("FIXTURE_CHILD_ID_FILE must be set");
    }
    const PROCESS_INFORMATION child = start_sleeping_child();
    if (child.hProcess == nullptr) {
        harness::fail_test("cannot start the child: {}", ::GetLastError());
    }
    std::ofstream(id_file) << child.dwProcessId;
    std::cout << "started a child\n";
    ::WaitForSingleObject(child.hProcess, INFINITE);
    ::CloseHandle(child.hProcess);
    std::cout << "the child ended\n";
}

}  // namespace fixture
