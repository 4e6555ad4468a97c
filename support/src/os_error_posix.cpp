// Error codes on POSIX systems: errno values, their kinds and the C library's texts for them.
#include <cerrno>
#include <cstring>

#include "support/io_error.hpp"
#include "white_space.hpp"

namespace harness {

// Maps an errno value to its kind. Being a switch, it can't list two names that share a value on
// the target system, since duplicate case labels don't compile. IoError::kind() calls this anew
// each time, so the result isn't cached anywhere in the error.
ErrorKind kind_of_os_code(int code) {
    switch (code) {
        case E2BIG:
            return ErrorKind::argument_list_too_long;
        case EADDRINUSE:
            return ErrorKind::addr_in_use;
        case EADDRNOTAVAIL:
            return ErrorKind::addr_not_available;
        case EBUSY:
            return ErrorKind::resource_busy;
        case ECONNABORTED:
            return ErrorKind::connection_aborted;
        case ECONNREFUSED:
            return ErrorKind::connection_refused;
        case ECONNRESET:
            return ErrorKind::connection_reset;
        case EDEADLK:
            return ErrorKind::deadlock;
        case EDQUOT:
            return ErrorKind::quota_exceeded;
        case EEXIST:
            return ErrorKind::already_exists;
        case EFBIG:
            return ErrorKind::file_too_large;
        case EHOSTUNREACH:
            return ErrorKind::host_unreachable;
        case EINTR:
            return ErrorKind::interrupted;
        case EINVAL:
            return ErrorKind::invalid_input;
        case EISDIR:
            return ErrorKind::is_a_directory;
        case ELOOP:
            return ErrorKind::filesystem_loop;
        case ENOENT:
            return ErrorKind::not_found;
        case ENOMEM:
            return ErrorKind::out_of_memory;
        case ENOSPC:
            return ErrorKind::storage_full;
        case ENOSYS:
            return ErrorKind::unsupported;
        case EMLINK:
            return ErrorKind::too_many_links;
        case ENAMETOOLONG:
            return ErrorKind::invalid_filename;
        case ENETDOWN:
            return ErrorKind::network_down;
        case ENETUNREACH:
            return ErrorKind::network_unreachable;
        case ENOTCONN:
            return ErrorKind::not_connected;
        case ENOTDIR:
            return ErrorKind::not_a_directory;
        case ENOTEMPTY:
            return ErrorKind::directory_not_empty;
        case EPIPE:
            return ErrorKind::broken_pipe;
        case EROFS:
            return ErrorKind::read_only_filesystem;
        case ESPIPE:
            return ErrorKind::not_seekable;
        case ESTALE:
            return ErrorKind::stale_network_file_handle;
        case ETIMEDOUT:
            return ErrorKind::timed_out;
        case ETXTBSY:
            return ErrorKind::executable_file_busy;
        case EXDEV:
            return ErrorKind::crosses_devices;
        case EINPROGRESS:
            return ErrorKind::in_progress;
        // Both refusals give one kind; os_code() still tells them apart.
        case EACCES:
        case EPERM:
            return ErrorKind::permission_denied;
        // On Linux EWOULDBLOCK has the same value as EAGAIN, so this label covers it too.
        case EAGAIN:
            return ErrorKind::would_block;
        // Values without a label end here, 0 among them.
        default:
            return ErrorKind::uncategorized;
    }
}

// Works from the code it is given, not from the current errno, so an error can be rendered long
// after it happened.
std::string system_message(int code) {
    char buffer[256];
    // The GNU form returns either the buffer or a static text.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    // The text must be read through the returned pointer, because the buffer may have been left
    // unwritten. The trimmed text is copied into a string before the buffer goes out of scope.
    return std::string(trim_end_white_space(text));
}

// Must run right after the failed call, as a later library call may overwrite errno.
IoError IoError::last_os_error() {
    return os(errno);
}

}  // namespace harness
