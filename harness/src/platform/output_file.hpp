// Files the report creates: the log file and the report files, one of which is written under a
// temporary name beside its destination and moved into place once it is complete.
#pragma once

#include <optional>
#include <string>

#include "support/expected.hpp"
#include "support/io_error.hpp"

namespace harness {

// Creates the file at `path`, or empties the file there, for writing; its descriptor.
Expected<int, IoError> create_output_file(const std::string& path);

// Closes a descriptor that create_output_file gave.
void close_output_file(int fd);

// The name this process writes the contents of `path` under until they are complete: `path`
// followed by ".<process id>.tmp", in the same folder and so on the same file system.
std::string temporary_name_beside(const std::string& path);

// Moves the file at `from` to `to`, replacing the file there if there is one; the error when it
// cannot.
[[nodiscard]] std::optional<IoError> move_into_place(const std::string& from,
                                                     const std::string& to);

// Removes the file at `path`; a file that cannot be removed stays.
void remove_output_file(const std::string& path);

}  // namespace harness
