#include "render/io_error.hpp"

#include <cerrno>
#include <cstring>

#include "harness/render.hpp"
#include "render/white_space.hpp"

namespace harness {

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

ErrorKind kind_of_os_code(int code) {
    switch (code) {
        case E2BIG:
            return ErrorKind::ArgumentListTooLong;
        case EADDRINUSE:
            return ErrorKind::AddrInUse;
        case EADDRNOTAVAIL:
            return ErrorKind::AddrNotAvailable;
        case EBUSY:
            return ErrorKind::ResourceBusy;
        case ECONNABORTED:
            return ErrorKind::ConnectionAborted;
        case ECONNREFUSED:
            return ErrorKind::ConnectionRefused;
        case ECONNRESET:
            return ErrorKind::ConnectionReset;
        case EDEADLK:
            return ErrorKind::Deadlock;
        case EDQUOT:
            return ErrorKind::QuotaExceeded;
        case EEXIST:
            return ErrorKind::AlreadyExists;
        case EFBIG:
            return ErrorKind::FileTooLarge;
        case EHOSTUNREACH:
            return ErrorKind::HostUnreachable;
        case EINTR:
            return ErrorKind::Interrupted;
        case EINVAL:
            return ErrorKind::InvalidInput;
        case EISDIR:
            return ErrorKind::IsADirectory;
        case ELOOP:
            return ErrorKind::FilesystemLoop;
        case ENOENT:
            return ErrorKind::NotFound;
        case ENOMEM:
            return ErrorKind::OutOfMemory;
        case ENOSPC:
            return ErrorKind::StorageFull;
        case ENOSYS:
            return ErrorKind::Unsupported;
        case EMLINK:
            return ErrorKind::TooManyLinks;
        case ENAMETOOLONG:
            return ErrorKind::InvalidFilename;
        case ENETDOWN:
            return ErrorKind::NetworkDown;
        case ENETUNREACH:
            return ErrorKind::NetworkUnreachable;
        case ENOTCONN:
            return ErrorKind::NotConnected;
        case ENOTDIR:
            return ErrorKind::NotADirectory;
        case ENOTEMPTY:
            return ErrorKind::DirectoryNotEmpty;
        case EPIPE:
            return ErrorKind::BrokenPipe;
        case EROFS:
            return ErrorKind::ReadOnlyFilesystem;
        case ESPIPE:
            return ErrorKind::NotSeekable;
        case ESTALE:
            return ErrorKind::StaleNetworkFileHandle;
        case ETIMEDOUT:
            return ErrorKind::TimedOut;
        case ETXTBSY:
            return ErrorKind::ExecutableFileBusy;
        case EXDEV:
            return ErrorKind::CrossesDevices;
        case EINPROGRESS:
            return ErrorKind::InProgress;
        case EACCES:
        case EPERM:
            return ErrorKind::PermissionDenied;
        case EAGAIN:
            return ErrorKind::WouldBlock;
        default:
            return ErrorKind::Uncategorized;
    }
}

std::string system_message(int code) {
    char buffer[256];
    // The GNU form returns either the buffer or a static text.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return std::string(trim_end_white_space(text));
}

IoError IoError::os(int code) {
    return IoError(Os{code});
}
IoError IoError::last_os_error() {
    return os(errno);
}
IoError IoError::of_kind(ErrorKind kind) {
    return IoError(Simple{kind});
}
IoError IoError::with_message(ErrorKind kind, std::string message) {
    return IoError(SimpleMessage{kind, std::move(message)});
}
IoError IoError::wrapping(ErrorKind kind, std::string inner_debug_rendering) {
    return IoError(Custom{kind, std::move(inner_debug_rendering)});
}

ErrorKind IoError::kind() const {
    struct {
        ErrorKind operator()(const Os& e) const { return kind_of_os_code(e.code); }
        ErrorKind operator()(const Simple& e) const { return e.kind; }
        ErrorKind operator()(const SimpleMessage& e) const { return e.kind; }
        ErrorKind operator()(const Custom& e) const { return e.kind; }
    } visitor;
    return std::visit(visitor, repr_);
}

std::optional<int> IoError::os_code() const {
    if (const Os* e = std::get_if<Os>(&repr_)) {
        return e->code;
    }
    return std::nullopt;
}

void render_debug(std::string& out, const IoError& error) {
    if (const auto* e = std::get_if<IoError::Os>(&error.repr_)) {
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
        const auto& custom = std::get<IoError::Custom>(error.repr_);
        RecordRendering(out, "Custom")
            .raw_field("kind", kind_name(custom.kind))
            .raw_field("error", custom.inner)
            .finish();
    }
}

}  // namespace harness
