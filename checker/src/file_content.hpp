#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

namespace ferrule {

// The first bytes of a file, or the reason it could not be read.
struct FileContent {
    std::string content;
    bool truncated = false;  // the file holds more than the limit; `content` has the first bytes
    std::error_code error;
};

// Reads a file up to `limit` bytes. Never throws for I/O problems: they come back in `error`.
FileContent read_file(const std::filesystem::path& path, std::size_t limit);

}  // namespace ferrule
