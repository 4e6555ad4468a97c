// The fixture's platform on Windows: the process id, the 100-nanosecond system clock, the system's
// temporary folder, and folders and files made with the wide-character API, which takes "/" and
// "\" alike between names.
#include <windows.h>

#include "file_time.hpp"
#include "fixture_platform.hpp"
#include "fixture_platform_windows.hpp"
#include "process/unique_handle.hpp"

namespace scan_enumeration {

using harness::Done;
using harness::ErrorKind;
using harness::Expected;
using harness::IoError;
using harness::unexpected;

namespace {

bool is_folder(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

TempPathFunction temp_path_function() {
    if (const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll")) {
        if (const FARPROC found = ::GetProcAddress(kernel, "GetTempPath2W")) {
            // Through the generic function type, as a cast between two function types must go.
            return reinterpret_cast<TempPathFunction>(reinterpret_cast<void (*)()>(found));
        }
    }
    return &::GetTempPathW;
}

Expected<std::filesystem::path, IoError> temporary_directory_from(TempPathFunction function) {
    // Both answer with at most MAX_PATH characters and a final backslash.
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = function(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) {
        return unexpected(IoError::last_os_error());
    }
    return std::filesystem::path(std::wstring(buffer, length));
}

std::uint32_t process_id() {
    return ::GetCurrentProcessId();
}

Expected<harness::Duration, harness::SystemTimeError> time_since_epoch() {
    FILETIME reading{};
    ::GetSystemTimePreciseAsFileTime(&reading);
    return duration_since_epoch_of_ticks((std::uint64_t{reading.dwHighDateTime} << 32) |
                                         reading.dwLowDateTime);
}

Expected<std::filesystem::path, IoError> temporary_directory() {
    return temporary_directory_from(temp_path_function());
}

Expected<Done, IoError> make_directories(const std::filesystem::path& directory) {
    if (is_folder(directory)) {
        return Done{};
    }
    // The parent first; a root is its own parent and always there.
    const std::filesystem::path parent = directory.parent_path();
    if (!parent.empty() && parent != directory) {
        if (auto made = make_directories(parent); !made) {
            return made;
        }
    }
    if (!::CreateDirectoryW(directory.c_str(), nullptr)) {
        const DWORD error = ::GetLastError();
        // Made by another thread since it was looked at.
        if (error == ERROR_ALREADY_EXISTS && is_folder(directory)) {
            return Done{};
        }
        return unexpected(IoError::os(static_cast<int>(error)));
    }
    return Done{};
}

Expected<Done, IoError> write_contents(const std::filesystem::path& path,
                                       std::string_view contents) {
    const process::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                                   nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                                   nullptr));
    if (!file.valid()) {
        return unexpected(IoError::last_os_error());
    }
    while (!contents.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size(), 1 << 30));
        if (!::WriteFile(file.get(), contents.data(), chunk, &written, nullptr)) {
            return unexpected(IoError::last_os_error());
        }
        if (written == 0) {
            return unexpected(
                IoError::with_message(ErrorKind::write_zero, "failed to write whole buffer"));
        }
        contents.remove_prefix(written);
    }
    return Done{};
}

}  // namespace scan_enumeration
