// Input/output errors in their four forms, with the platform-neutral error kinds.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace harness {

enum class ErrorKind {
    not_found,
    permission_denied,
    connection_refused,
    connection_reset,
    host_unreachable,
    network_unreachable,
    connection_aborted,
    not_connected,
    addr_in_use,
    addr_not_available,
    network_down,
    broken_pipe,
    already_exists,
    would_block,
    not_a_directory,
    is_a_directory,
    directory_not_empty,
    read_only_filesystem,
    filesystem_loop,
    stale_network_file_handle,
    invalid_input,
    invalid_data,
    timed_out,
    write_zero,
    storage_full,
    not_seekable,
    quota_exceeded,
    file_too_large,
    resource_busy,
    executable_file_busy,
    deadlock,
    crosses_devices,
    too_many_links,
    invalid_filename,
    argument_list_too_long,
    interrupted,
    unsupported,
    unexpected_eof,
    out_of_memory,
    in_progress,
    other,
    uncategorized,
};

std::string_view kind_name(ErrorKind kind);

// The kind this platform assigns to an errno value; Uncategorized for codes it does not classify.
ErrorKind kind_of_os_code(int code);

// The system's text for an errno value, with trailing white space removed.
std::string system_message(int code);

class IoError {
  public:
    // A failed system call's error code.
    static IoError os(int code);
    // The calling thread's current errno.
    static IoError last_os_error();
    static IoError of_kind(ErrorKind kind);
    // An error the process layer detects itself, such as "program not found".
    static IoError with_message(ErrorKind kind, std::string message);
    // An error wrapped around another error value, kept as that value's debug rendering.
    static IoError wrapping(ErrorKind kind, std::string inner_debug_rendering);

    ErrorKind kind() const;
    std::optional<int> os_code() const;

    friend void render_debug(std::string& out, const IoError& error);
    friend bool operator==(const IoError&, const IoError&) = default;

  private:
    struct Os {
        int code;
        bool operator==(const Os&) const = default;
    };
    struct Simple {
        ErrorKind kind;
        bool operator==(const Simple&) const = default;
    };
    struct SimpleMessage {
        ErrorKind kind;
        std::string message;
        bool operator==(const SimpleMessage&) const = default;
    };
    struct Custom {
        ErrorKind kind;
        std::string inner;
        bool operator==(const Custom&) const = default;
    };
    using Repr = std::variant<Os, Simple, SimpleMessage, Custom>;

    explicit IoError(Repr repr) : repr_(std::move(repr)) {}
    Repr repr_;
};

// Debug rendering: Os { code: 2, kind: NotFound, message: "No such file or directory" },
// Kind(NotFound), Error { kind: NotFound, message: "program not found" } or
// Custom { kind: Other, error: ... }.
void render_debug(std::string& out, const IoError& error);

}  // namespace harness
