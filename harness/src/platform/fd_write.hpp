// Writing whole byte sequences to a file descriptor.
#pragma once

#include <optional>
#include <string_view>

#include "support/io_error.hpp"

namespace harness {

// The descriptors of the process's standard output and standard error.
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

// Writes all of `bytes`, retrying after interruptions and partial writes; the error of the write
// that failed, if any.
[[nodiscard]] std::optional<IoError> write_all(int fd, std::string_view bytes);

// Writes what it can where a failed write has nowhere left to be reported: the error lines on
// standard error, and the output shown by a process that is ending.
void write_best_effort(int fd, std::string_view bytes);

}  // namespace harness
