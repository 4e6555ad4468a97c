// The system handle behind a file descriptor (Windows only).
#pragma once

#include <windows.h>

namespace harness {

// The handle of the descriptor: the process's standard handles for standard output and standard
// error, the C runtime's handle for any other descriptor; INVALID_HANDLE_VALUE or null when there
// is none.
HANDLE system_handle(int fd);

}  // namespace harness
