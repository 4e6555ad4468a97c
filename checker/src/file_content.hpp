#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace ferrule {

// The bytes of a file, or the reason it could not be read.
struct FileContent {
    std::string content;
    std::error_code error;
};

// Reads a whole file. Never throws for I/O problems: they come back in `error`.
FileContent read_file(const std::filesystem::path& path);

}  // namespace ferrule
