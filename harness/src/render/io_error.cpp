/*
 * Builds, classifies and renders input/output errors that take one of four forms held in a
 * variant. The factory functions choose the form, and `kind`, `os_code` and `render_debug` each
 * branch on it. An error from the system stores only its errno value; its kind and message are
 * worked out each time they are asked for. The other three forms carry their kind from the start.
 */
#include "render/io_error.hpp"

#include <cerrno>
#include <cstring>

#include "harness/render.hpp"
#include "render/white_space.hpp"

namespace harness {

// Uses the enumerator's value as an index into the table, so the names must stand in exactly the
// order of `ErrorKind`. An enumerator added or moved there needs the same change here, or the
// kinds after it get the wrong names. The views refer to string literals and stay valid for the
// whole run.
std::string_view kind_name(ErrorKind kind) {
    static constexpr std::string_view names[] = {
        "NotFound",
        "PermissionDenied",
        "ConnectionRefused",
        "ConnectionReset",
        "HostUnreachable",
        "NetworkUnreachable",
        "ConnectionAborted",
        "NotConnected",
        "AddrInUse",
        "AddrNotAvailable",
        "NetworkDown",
        "BrokenPipe",
        "AlreadyExists",
        "WouldBlock",
        "NotADirectory",
        "IsADirectory",
        "DirectoryNotEmpty",
        "ReadOnlyFilesystem",
        "FilesystemLoop",
        "StaleNetworkFileHandle",
        "InvalidInput",
        "InvalidData",
        "TimedOut",
        "WriteZero",
        "StorageFull",
        "NotSeekable",
        "QuotaExceeded",
        "FileTooLarge",
        "ResourceBusy",
        "ExecutableFileBusy",
        "Deadlock",
        "CrossesDevices",
        "TooManyLinks",
        "InvalidFilename",
        "ArgumentListTooLong",
        "Interrupted",
        "Unsupported",
        "UnexpectedEof",
        "OutOfMemory",
        "InProgress",
        "Other",
        "Uncategorized",
    };
    return names[static_cast<std::size_t>(kind)];
}

// Several kinds never come from here: `invalid_data`, `write_zero`, `unexpected_eof` and `other`
// have no errno value in this table and arise only where code names them itself.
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
        // Two codes share this kind, so the errno value cannot be recovered from the kind alone.
        case EACCES:
        case EPERM:
            return ErrorKind::permission_denied;
        // EWOULDBLOCK is the same number as EAGAIN on Linux, where a second label for it would not
        // compile.
        case EAGAIN:
            return ErrorKind::would_block;
        default:
            return ErrorKind::uncategorized;
    }
}

std::string system_message(int code) {
    char buffer[256];
    // The GNU form returns either the buffer or a static text.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    // The returned string owns a copy, because `text` may point into the local buffer.
    return std::string(trim_end_white_space(text));
}

IoError IoError::os(int code) {
    return IoError(Os{code});
}
// Call this directly after the failed system call, since a later library call may overwrite errno.
// After a write to a full disk it holds ENOSPC, which `kind` reports as `storage_full`.
IoError IoError::last_os_error() {
    return os(errno);
}
IoError IoError::of_kind(ErrorKind kind) {
    return IoError(Simple{kind});
}
// The message is kept as plain text and passed to the record as a string field when rendered.
IoError IoError::with_message(ErrorKind kind, std::string message) {
    return IoError(SimpleMessage{kind, std::move(message)});
}
// Takes text rather than an error object, so the caller renders the inner error first and its type
// is lost.
IoError IoError::wrapping(ErrorKind kind, std::string inner_debug_rendering) {
    return IoError(Custom{kind, std::move(inner_debug_rendering)});
}

// The visitor has one overload for each form, so a new form in the variant does not compile until
// it is handled here.
ErrorKind IoError::kind() const {
    struct {
        ErrorKind operator()(const Os& e) const { return kind_of_os_code(e.code); }
        ErrorKind operator()(const Simple& e) const { return e.kind; }
        ErrorKind operator()(const SimpleMessage& e) const { return e.kind; }
        ErrorKind operator()(const Custom& e) const { return e.kind; }
    } visitor;
    return std::visit(visitor, repr_);
}

// Gives a code only for the system form; an error built from a kind has none, even when an errno
// value maps to that kind.
std::optional<int> IoError::os_code() const {
    if (const Os* e = std::get_if<Os>(&repr_)) {
        return e->code;
    }
    return std::nullopt;
}

// Tries the forms in turn. Kind names go in through `raw_field` as bare words, while messages go
// in through `field` as strings.
void render_debug(std::string& out, const IoError& error) {
    if (const auto* e = std::get_if<IoError::Os>(&error.repr_)) {
        // The string returned by `system_message` is a temporary that lives until this whole
        // statement ends, so the view of it remains valid through `finish`.
        RecordRendering(out, "Os")
            .field("code", e->code)
            .raw_field("kind", kind_name(kind_of_os_code(e->code)))
            .field("message", std::string_view(system_message(e->code)))
            .finish();
    } else if (const auto* e = std::get_if<IoError::Simple>(&error.repr_)) {
        out += "Kind(";
        out += kind_name(e->kind);
        out += ')';
    } else if (const auto* e = std::get_if<IoError::SimpleMessage>(&error.repr_)) {
        RecordRendering(out, "Error")
            .raw_field("kind", kind_name(e->kind))
            .field("message", std::string_view(e->message))
            .finish();
    } else {
        // Only `Custom` is left at this point; `std::get` would throw for a form added later
        // without a branch above.
        const auto& custom = std::get<IoError::Custom>(error.repr_);
        // The inner text is already a debug rendering, so it goes in raw; as a string field it
        // would be rendered a second time.
        RecordRendering(out, "Custom")
            .raw_field("kind", kind_name(custom.kind))
            .raw_field("error", custom.inner)
            .finish();
    }
}

}  // namespace harness
