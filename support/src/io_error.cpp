/*
 * Holds an I/O error in one of four forms: a system error code, a bare kind, a kind with a
 * message, or a kind with the rendering of an inner error. The factory functions pick the form,
 * and kind() and render_debug() branch on it. For a system code nothing but the number is stored;
 * its kind and message are looked up when asked for.
 */
#include "support/io_error.hpp"

#include "support/render.hpp"

namespace harness {

std::string_view kind_name(ErrorKind kind) {
    // Indexed by the enumerator's value, so the names must stand in the order in which ErrorKind
    // declares its enumerators.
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

IoError IoError::os(int code) {
    return IoError(Os{code});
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
    // The visitor has no catch-all overload, so a new form without its own overload fails to
    // compile.
    return std::visit(visitor, repr_);
}

// Gives a code for the system form only; the other forms give none, even when their kind matches
// that of some system code.
std::optional<int> IoError::os_code() const {
    if (const Os* e = std::get_if<Os>(&repr_)) {
        return e->code;
    }
    return std::nullopt;
}

void render_debug(std::string& out, const IoError& error) {
    if (const auto* e = std::get_if<IoError::Os>(&error.repr_)) {
        // The message is a view of a temporary string that lives until this statement ends, so the
        // chain through finish() must stay one expression.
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
        // Reached only by the last form; std::get would throw if another form were added without a
        // branch above.
        const auto& custom = std::get<IoError::Custom>(error.repr_);
        RecordRendering(out, "Custom")
            .raw_field("kind", kind_name(custom.kind))
            .raw_field("error", custom.inner)
            .finish();
    }
}

}  // namespace harness
