/*
 * Keeps the report in a temporary file that is written through a C runtime descriptor and read
 * back by path through a second handle. The file lasts as long as that descriptor, so its contents
 * can be read only while the object lives.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "memory_output.hpp"

namespace harness {

struct MemoryOutput::File {
    std::wstring path;
    int fd;
};

namespace {

// The process id keeps test processes running side by side apart, and the atomic counter does so
// for objects within one process.
std::wstring temporary_path() {
    static std::atomic<unsigned> count{0};
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    return std::wstring(folder, length) + L"selftest-report-" +
           std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++count);
}

// A file that the system deletes when its last handle is closed.
int open_file(const std::wstring& path) {
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    // The descriptor takes over the handle, so _close also closes the handle and lets the file go.
    return ::_open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_BINARY);
}

}  // namespace

MemoryOutput::MemoryOutput()
    : file_([] {
          std::wstring path = temporary_path();
          const int fd = open_file(path);
          return new File{std::move(path), fd};
      }()),
      output_(file_->fd) {}

MemoryOutput::~MemoryOutput() {
    ::_close(file_->fd);
}

// Read through a handle of its own, which leaves the writing handle's position alone.
std::string MemoryOutput::contents() const {
    // Sharing must allow writing and deletion, since the first handle is still open with both;
    // otherwise this open is refused.
    const HANDLE file = ::CreateFileW(file_->path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    std::string bytes;
    char buffer[4096];
    DWORD count = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count > 0) {
        bytes.append(buffer, count);
    }
    ::CloseHandle(file);
    return bytes;
}

}  // namespace harness
