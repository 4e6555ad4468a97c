#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/own_children.hpp"

namespace harness {

namespace {

// How the system's console handler ends a process on Ctrl-C or Ctrl-Break.
constexpr UINT stopped_status = 0xC000013A;

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The ids of the processes a snapshot taken now lists with this process as their parent.
std::vector<DWORD> listed_children() {
    std::vector<DWORD> children;
    const Handle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (snapshot.get() == INVALID_HANDLE_VALUE) {
        return children;
    }
    const DWORD self = ::GetCurrentProcessId();
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ParentProcessID == self && entry.th32ProcessID != self) {
            children.push_back(entry.th32ProcessID);
        }
    }
    return children;
}

std::uint64_t creation_time(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) {
        return 0;
    }
    return (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

}  // namespace

// The signal's kind has no counterpart here: every child is ended as the console's Ctrl-C would
// end it. A listed parent id may be that of an earlier process that had this process's id, so a
// child must also have started after this process did; and a child's handle pins its id, so the
// list is taken once more after the handles are open and only those listed both times are ended.
void signal_own_children(int) {
    const std::uint64_t own_start = creation_time(::GetCurrentProcess());
    std::vector<std::pair<DWORD, Handle>> opened;
    for (const DWORD id : listed_children()) {
        Handle process(
            ::OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
        if (process && creation_time(process.get()) >= own_start) {
            opened.emplace_back(id, std::move(process));
        }
    }
    const std::vector<DWORD> confirmed = listed_children();
    for (const auto& [id, process] : opened) {
        for (const DWORD listed : confirmed) {
            if (listed == id) {
                ::TerminateProcess(process.get(), stopped_status);
                break;
            }
        }
    }
}

void end_children_of_thread(unsigned long, std::chrono::milliseconds) {
    signal_own_children(0);
}

}  // namespace harness
