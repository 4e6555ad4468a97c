// Files the report creates: the log file.
#pragma once

#include <string>

#include "support/expected.hpp"
#include "support/io_error.hpp"

namespace harness {

// Creates the file at `path`, or empties the file there, for writing; its descriptor.
Expected<int, IoError> create_output_file(const std::string& path);

// Closes a descriptor that create_output_file gave.
void close_output_file(int fd);

}  // namespace harness
