// Writing whole byte sequences to a file descriptor.
#pragma once

#include <optional>
#include <string_view>

#include "render/io_error.hpp"

namespace harness {

// Writes all of `bytes`, retrying after interruptions and partial writes; the error of the write
// that failed, if any.
std::optional<IoError> write_all(int fd, std::string_view bytes);

}  // namespace harness
