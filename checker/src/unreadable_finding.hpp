#pragma once

#include <string>
#include <system_error>

#include "report.hpp"

namespace ferrule {

// The finding for a directory that could not be read or passed through, which leaves out
// everything below it. `path` is relative to the project root, "" for the root itself.
Finding unreadable_directory(const std::string& path, const std::error_code& error);

// The finding for a file that could not be read.
Finding unreadable_file(const std::string& path, const std::error_code& error);

}  // namespace ferrule
