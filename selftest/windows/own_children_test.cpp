// Ending this process's children on a stop.
#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>
#include <string>

#include "platform/own_children.hpp"

namespace harness {
namespace {

// A child that runs until it is ended: the command interpreter reading commands from a pipe that
// this process holds open.
struct WaitingChild {
    PROCESS_INFORMATION process{};
    HANDLE input_writer = nullptr;

    WaitingChild() {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        HANDLE input_reader = nullptr;
        if (!::CreatePipe(&input_reader, &input_writer, &inherited, 0)) {
            return;
        }
        ::SetHandleInformation(input_writer, HANDLE_FLAG_INHERIT, 0);
        const HANDLE null_device = ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE,
                                                 &inherited, OPEN_EXISTING, 0, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input_reader;
        startup.hStdOutput = startup.hStdError = null_device;
        wchar_t system_folder[MAX_PATH];
        const UINT length = ::GetSystemDirectoryW(system_folder, MAX_PATH);
        std::wstring program = std::wstring(system_folder, length) + L"\\cmd.exe";
        std::wstring command_line = L"cmd.exe /q";
        ::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                         nullptr, &startup, &process);
        ::CloseHandle(input_reader);
        ::CloseHandle(null_device);
    }
    WaitingChild(const WaitingChild&) = delete;
    WaitingChild& operator=(const WaitingChild&) = delete;
    ~WaitingChild() {
        if (process.hProcess != nullptr) {
            ::TerminateProcess(process.hProcess, 1);
            ::CloseHandle(process.hProcess);
            ::CloseHandle(process.hThread);
        }
        ::CloseHandle(input_writer);
    }
};

TEST(OwnChildren, AreEndedAsTheConsolesCtrlCEndsAProcess) {
    WaitingChild child;
    ASSERT_NE(child.process.hProcess, nullptr) << ::GetLastError();
    EXPECT_EQ(::WaitForSingleObject(child.process.hProcess, 200), WAIT_TIMEOUT)
        << "the child ended by itself";
    signal_own_children(SIGTERM);
    ASSERT_EQ(::WaitForSingleObject(child.process.hProcess, 30000), WAIT_OBJECT_0);
    DWORD status = 0;
    ::GetExitCodeProcess(child.process.hProcess, &status);
    EXPECT_EQ(status, 0xC000013Au);
}

}  // namespace
}  // namespace harness
