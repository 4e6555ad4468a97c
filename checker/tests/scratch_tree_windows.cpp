// The scratch trees and variables of the checker's tests on Windows.
#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "scratch_tree.hpp"
#include "windows_text.hpp"

namespace ferrule::testing {

namespace fs = std::filesystem;

namespace {

std::wstring wide(const std::string& text) {
    std::optional<std::wstring> converted = windows_text(text);
    if (!converted) {
        throw std::runtime_error("not UTF-8: " + text);
    }
    return *converted;
}

// Tells an unset variable (nullopt) from one set to the empty string, whose size is 1 for the
// terminator.
std::optional<std::wstring> variable(const std::wstring& name) {
    const DWORD size = ::GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring value(size, L'\0');
    // The first call counted the terminating null and this one does not: for "abc" the sizes are 4
    // and then 3, so the resize drops the terminator.
    value.resize(::GetEnvironmentVariableW(name.c_str(), value.data(), size));
    return value;
}

}  // namespace

ScratchTree::ScratchTree() {
    // Shared by all trees of the process, and atomic so that trees made on different threads draw
    // different numbers.
    static std::atomic<unsigned> made{0};
    wchar_t temporary[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temporary);
    // On success the length excludes the terminator; a larger value is the buffer size needed,
    // with no path written.
    if (length == 0 || length > MAX_PATH) {
        throw std::runtime_error("no temporary folder");
    }
    // A name of its own: process ids come round again, and a folder may be left from before.
    for (;;) {
        path_ = fs::path(std::wstring(temporary, length)) /
                (L"ferrule-checker-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                 std::to_wstring(made.fetch_add(1)));
        if (::CreateDirectoryW(path_.c_str(), nullptr)) {
            return;
        }
        // Only a name already taken is worth another round, which draws the next number. Any other
        // error would repeat forever.
        if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            throw std::runtime_error("cannot create a scratch folder");
        }
    }
}

ScratchTree::~ScratchTree() {
    // Files marked read-only (as git marks its objects) cannot be removed as they are.
    std::error_code ignored;
    // With an error code the iterator does not throw but becomes the end iterator on failure, so
    // the loop stops and removal is still tried.
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        ::SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(path_, ignored);
}

// Moves the end of an existing file to size without writing the bytes between, so a test gets a
// huge file cheaply. The file must have been written before, as OPEN_EXISTING creates none.
void ScratchTree::extend(const std::string& name, std::uintmax_t size) const {
    HANDLE file = ::CreateFileW((path_ / wide(name)).c_str(), GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool extended = file != INVALID_HANDLE_VALUE &&
                          ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) &&
                          ::SetEndOfFile(file);
    // Closed before the throw below, so that a failure leaves no open handle to keep the file from
    // being removed.
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
    }
    if (!extended) {
        throw std::runtime_error("cannot extend " + name);
    }
}

// A null value pointer makes SetEnvironmentVariableW delete the variable. The temporary wide
// strings live until the end of the full statement, so their pointers stay valid during the call.
ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const std::optional<std::wstring> old = variable(wide(name_))) {
        saved_ = utf8_text(*old);
    }
    ::SetEnvironmentVariableW(wide(name_).c_str(), value ? wide(*value).c_str() : nullptr);
}

// An empty saved_ means the variable was unset before, so it is deleted again.
ScopedEnv::~ScopedEnv() {
    ::SetEnvironmentVariableW(wide(name_).c_str(), saved_ ? wide(*saved_).c_str() : nullptr);
}

}  // namespace ferrule::testing
