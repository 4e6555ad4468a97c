// A Windows child for the tests of the child-process runner: it reports what it was given and
// behaves as asked. Everything it writes is UTF-8, through the standard handles as they are.
//
//   probe_child arguments        each argument as CommandLineToArgvW splits the command line,
//                                ended by a NUL (the program name first)
//   probe_child exit CODE        exits with CODE (decimal, up to 4294967295)
//   probe_child directory        the current directory
//   probe_child entries NAME     every environment entry whose name is NAME in any letter case,
//                                each followed by a line feed
//   probe_child input            "end of input" when the first read of standard input gives nothing
//   probe_child flood            3 MB to standard error, 5 MB to standard output, 2 MB more to
//                                standard error
//   probe_child handle VALUE     "open" when VALUE (decimal) is a handle of this process, else
//                                "closed"
//   probe_child write            "lost" to standard output, then the code of that write's error
//                                (0 if it succeeded) to standard error
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/wide_text.hpp"

namespace {

// Writes all of `bytes` to `handle`; the error code of the first failed write, or 0.
DWORD write_all(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                         nullptr)) {
            return ::GetLastError();
        }
        bytes.remove_prefix(written);
    }
    return 0;
}

void out(std::string_view bytes) {
    write_all(::GetStdHandle(STD_OUTPUT_HANDLE), bytes);
}

void err(std::string_view bytes) {
    write_all(::GetStdHandle(STD_ERROR_HANDLE), bytes);
}

struct LocalFree {
    void operator()(wchar_t** memory) const { ::LocalFree(memory); }
};

std::vector<std::wstring> arguments() {
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalFree> split(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    return std::vector<std::wstring>(split.get(), split.get() + count);
}

void flood(HANDLE handle, std::size_t bytes, char fill) {
    const std::string block(65536, fill);
    for (std::size_t sent = 0; sent < bytes; sent += block.size()) {
        write_all(handle, std::string_view(block).substr(0, bytes - sent));
    }
}

int run(const std::vector<std::wstring>& argv) {
    const std::wstring command = argv.size() > 1 ? argv[1] : L"";
    if (command == L"arguments") {
        for (const std::wstring& argument : argv) {
            out(harness::from_wide_lossy(argument));
            out(std::string_view("\0", 1));
        }
    } else if (command == L"exit" && argv.size() == 3) {
        ::ExitProcess(static_cast<UINT>(std::wcstoul(argv[2].c_str(), nullptr, 10)));
    } else if (command == L"directory") {
        std::wstring directory(::GetCurrentDirectoryW(0, nullptr), L'\0');
        directory.resize(
            ::GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
        out(harness::from_wide_lossy(directory));
    } else if (command == L"entries" && argv.size() == 3) {
        const std::wstring_view name = argv[2];
        wchar_t* strings = ::GetEnvironmentStringsW();
        for (const wchar_t* at = strings; *at != L'\0'; at += std::wcslen(at) + 1) {
            const std::wstring_view entry(at);
            const std::wstring_view entry_name = entry.substr(0, entry.find(L'=', 1));
            if (::CompareStringOrdinal(entry_name.data(), static_cast<int>(entry_name.size()),
                                       name.data(), static_cast<int>(name.size()),
                                       TRUE) == CSTR_EQUAL) {
                out(harness::from_wide_lossy(entry) + "\n");
            }
        }
        ::FreeEnvironmentStringsW(strings);
    } else if (command == L"input") {
        char byte = 0;
        DWORD count = 0;
        const bool read = ::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &count, nullptr);
        out(read && count == 0 ? "end of input\n" : "read something\n");
    } else if (command == L"flood") {
        flood(::GetStdHandle(STD_ERROR_HANDLE), 3000000, 'e');
        flood(::GetStdHandle(STD_OUTPUT_HANDLE), 5000000, 'o');
        flood(::GetStdHandle(STD_ERROR_HANDLE), 2000000, 'E');
    } else if (command == L"handle" && argv.size() == 3) {
        const auto value = static_cast<std::uintptr_t>(std::wcstoull(argv[2].c_str(), nullptr, 10));
        DWORD flags = 0;
        out(::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? "open" : "closed");
    } else if (command == L"write") {
        err(std::to_string(write_all(::GetStdHandle(STD_OUTPUT_HANDLE), "lost\n")));
    } else {
        err("probe_child: unknown command\n");
        return 2;
    }
    return 0;
}

}  // namespace

int main() {
    return run(arguments());
}
