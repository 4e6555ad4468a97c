#include <io.h>
#include <windows.h>

#include <algorithm>

#include "platform/fd_write.hpp"
#include "platform/system_handle.hpp"

namespace harness {

std::optional<IoError> write_all(int fd, std::string_view bytes) {
    const HANDLE handle = system_handle(fd);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
        return IoError::os(ERROR_INVALID_HANDLE);
    }
    while (!bytes.empty()) {
        // One call writes at most what a DWORD counts.
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data(), piece, &written, nullptr)) {
            return IoError::last_os_error();
        }
        if (written == 0) {
            return IoError::with_message(ErrorKind::write_zero, "failed to write whole buffer");
        }
        bytes.remove_prefix(written);
    }
    return std::nullopt;
}

}  // namespace harness
