#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>

#include "platform/output_file.hpp"
#include "support/wide_text.hpp"

namespace harness {

Expected<int, IoError> create_output_file(const std::string& path) {
    const std::wstring name = to_wide_lossy(path);
    // Not inherited by child processes, as on other systems.
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return unexpected(IoError::last_os_error());
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(file);
        return unexpected(IoError::of_kind(ErrorKind::other));
    }
    return fd;
}

void close_output_file(int fd) {
    ::_close(fd);
}

std::string temporary_name_beside(const std::string& path) {
    return path + "." + std::to_string(::GetCurrentProcessId()) + ".tmp";
}

std::optional<IoError> move_into_place(const std::string& from, const std::string& to) {
    if (!::MoveFileExW(to_wide_lossy(from).c_str(), to_wide_lossy(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING)) {
        return IoError::last_os_error();
    }
    return std::nullopt;
}

void remove_output_file(const std::string& path) {
    ::DeleteFileW(to_wide_lossy(path).c_str());
}

}  // namespace harness
