// Error codes on Windows: the system's error codes (GetLastError), their kinds and the system's
// message texts for them.
#include <windows.h>

#include <iterator>

#include "os_error_windows.hpp"
#include "support/io_error.hpp"
#include "support/wide_text.hpp"
#include "white_space.hpp"

namespace harness {

namespace {

// Codes with this bit set carry a status of the native layer, whose texts live in NTDLL.DLL.
constexpr DWORD native_status_bit = 1u << 28;

// Codes that the toolchain's headers do not name.
constexpr DWORD error_directory_not_supported = 336;
constexpr DWORD error_disk_quota_exceeded = 1295;

// One row of the lookup table; several codes may share a kind, but a code listed twice would only
// ever give its first row's kind.
struct CodeKind {
    DWORD code;
    ErrorKind kind;
};

// Interrupted, InProgress, UnexpectedEof and the other kinds without a code here never come from a
// Windows error code.
constexpr CodeKind code_kinds[] = {
    {ERROR_FILE_NOT_FOUND, ErrorKind::not_found},
    {ERROR_PATH_NOT_FOUND, ErrorKind::not_found},
    {ERROR_ACCESS_DENIED, ErrorKind::permission_denied},
    {ERROR_NOT_ENOUGH_MEMORY, ErrorKind::out_of_memory},
    {ERROR_OUTOFMEMORY, ErrorKind::out_of_memory},
    {ERROR_INVALID_DRIVE, ErrorKind::not_found},
    {ERROR_NOT_SAME_DEVICE, ErrorKind::crosses_devices},
    {ERROR_WRITE_PROTECT, ErrorKind::read_only_filesystem},
    {ERROR_SHARING_VIOLATION, ErrorKind::resource_busy},
    {ERROR_LOCK_VIOLATION, ErrorKind::resource_busy},
    {ERROR_HANDLE_DISK_FULL, ErrorKind::storage_full},
    {ERROR_NOT_SUPPORTED, ErrorKind::unsupported},
    {ERROR_BAD_NETPATH, ErrorKind::not_found},
    {ERROR_BAD_NET_NAME, ErrorKind::not_found},
    {ERROR_FILE_EXISTS, ErrorKind::already_exists},
    {ERROR_INVALID_PARAMETER, ErrorKind::invalid_input},
    {ERROR_BROKEN_PIPE, ErrorKind::broken_pipe},
    {ERROR_DISK_FULL, ErrorKind::storage_full},
    {ERROR_CALL_NOT_IMPLEMENTED, ErrorKind::unsupported},
    {ERROR_SEM_TIMEOUT, ErrorKind::timed_out},
    {ERROR_INVALID_NAME, ErrorKind::invalid_filename},
    {ERROR_NEGATIVE_SEEK, ErrorKind::invalid_input},
    {ERROR_SEEK_ON_DEVICE, ErrorKind::not_seekable},
    {ERROR_DIR_NOT_EMPTY, ErrorKind::directory_not_empty},
    {ERROR_BAD_PATHNAME, ErrorKind::invalid_filename},
    {ERROR_BUSY, ErrorKind::resource_busy},
    {ERROR_ALREADY_EXISTS, ErrorKind::already_exists},
    {ERROR_FILENAME_EXCED_RANGE, ErrorKind::invalid_filename},
    {ERROR_FILE_TOO_LARGE, ErrorKind::file_too_large},
    {ERROR_NO_DATA, ErrorKind::broken_pipe},
    {ERROR_PIPE_NOT_CONNECTED, ErrorKind::broken_pipe},
    {WAIT_TIMEOUT, ErrorKind::timed_out},
    {ERROR_DIRECTORY, ErrorKind::not_a_directory},
    {error_directory_not_supported, ErrorKind::is_a_directory},
    {ERROR_POSSIBLE_DEADLOCK, ErrorKind::deadlock},
    {ERROR_TOO_MANY_LINKS, ErrorKind::too_many_links},
    {ERROR_NETWORK_UNREACHABLE, ErrorKind::network_unreachable},
    {ERROR_HOST_UNREACHABLE, ErrorKind::host_unreachable},
    {error_disk_quota_exceeded, ErrorKind::quota_exceeded},
    {ERROR_TIMEOUT, ErrorKind::timed_out},
    {ERROR_CANT_RESOLVE_FILENAME, ErrorKind::filesystem_loop},
    {WSAEACCES, ErrorKind::permission_denied},
    {WSAEINVAL, ErrorKind::invalid_input},
    {WSAEWOULDBLOCK, ErrorKind::would_block},
    {WSAEADDRINUSE, ErrorKind::addr_in_use},
    {WSAEADDRNOTAVAIL, ErrorKind::addr_not_available},
    {WSAENETDOWN, ErrorKind::network_down},
    {WSAENETUNREACH, ErrorKind::network_unreachable},
    {WSAECONNABORTED, ErrorKind::connection_aborted},
    {WSAECONNRESET, ErrorKind::connection_reset},
    {WSAENOTCONN, ErrorKind::not_connected},
    {WSAETIMEDOUT, ErrorKind::timed_out},
    {WSAECONNREFUSED, ErrorKind::connection_refused},
    {WSAEHOSTUNREACH, ErrorKind::host_unreachable},
    {WSAEDQUOT, ErrorKind::quota_exceeded},
};

}  // namespace

// Searches the table from the start, with Win32 and Winsock codes side by side. A code that
// carries the native status bit is compared with that bit still set, matches no row and comes out
// as uncategorized.
ErrorKind kind_of_os_code(int code) {
    for (const CodeKind& entry : code_kinds) {
        // The cast gives back the unsigned value that last_os_error() stored as an int, so codes
        // above 0x7FFFFFFF compare correctly.
        if (entry.code == static_cast<DWORD>(code)) {
            return entry.kind;
        }
    }
    return ErrorKind::uncategorized;
}

std::string system_message(int code) {
    DWORD lookup = static_cast<DWORD>(code);
    // Inserts such as %1 are left in the text as they stand, since no arguments are passed to fill
    // them.
    DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    HMODULE module = nullptr;
    if ((lookup & native_status_bit) != 0) {
        // The bit only marks the code's origin and isn't part of the number in NTDLL's table:
        // 0xD0000022 is looked up as 0xC0000022.
        lookup &= ~native_status_bit;
        // GetModuleHandleW does not add a reference to the module, so there is nothing to release
        // afterwards.
        module = ::GetModuleHandleW(L"NTDLL.DLL");
        if (module != nullptr) {
            // With both source flags set, the module's table is searched first and the system's
            // after it. Without the module, the system's table alone is searched.
            flags |= FORMAT_MESSAGE_FROM_HMODULE;
        }
    }
    wchar_t text[2048];
    // The size is counted in characters, not bytes, and the returned length leaves out the
    // terminating null.
    const DWORD length = ::FormatMessageW(flags, module, lookup, 0, text,
                                          static_cast<DWORD>(std::size(text)), nullptr);
    // Read at once, before the string work in system_message_from can make calls that change it,
    // and only on failure, as the value means nothing after a success.
    const DWORD lookup_error = length == 0 ? ::GetLastError() : ERROR_SUCCESS;
    // Passes the code as it came, native bit included, so the fallback texts show the number the
    // error holds.
    return system_message_from(code, std::wstring_view(text, length), lookup_error);
}

// Makes no system call itself, so its outcome depends on its arguments alone. Code 5 with no text
// and lookup error 317 gives "OS Error 5 (FormatMessageW() returned error 317)".
std::string system_message_from(int code, std::wstring_view text, unsigned long lookup_error) {
    if (text.empty()) {
        return "OS Error " + std::to_string(code) + " (FormatMessageW() returned error " +
               std::to_string(lookup_error) + ")";
    }
    // The strict conversion gives none for a surrogate without its partner, and the fallback text
    // then replaces the whole message.
    const std::optional<std::string> utf8 = from_wide(text);
    if (!utf8) {
        return "OS Error " + std::to_string(code) + " (FormatMessageW() returned invalid UTF-16)";
    }
    // System messages usually end in a line break, which the trimming removes.
    return std::string(trim_end_white_space(*utf8));
}

// Must run right after the failed call on the same thread, before another system call replaces the
// thread's last error.
IoError IoError::last_os_error() {
    return os(static_cast<int>(::GetLastError()));
}

}  // namespace harness
