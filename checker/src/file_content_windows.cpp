/*
 * Reads a file through CreateFileW and ReadFile in steps of up to 64 KiB, growing the result
 * string before each read and trimming it at the end; failures come back as system-category codes.
 */
#include <windows.h>

#include "file_content.hpp"
#include "unique_handle.hpp"

namespace ferrule {

FileContent read_file(const std::filesystem::path& path, std::size_t limit) {
    FileContent result;
    // The sharing flags let other processes write, rename or delete the file while it is open
    // here.
    const UniqueHandle file(::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) {
        result.error = std::error_code(static_cast<int>(::GetLastError()), std::system_category());
        return result;
    }
    constexpr std::size_t kChunk = 65536;
    std::size_t size = 0;
    for (;;) {
        if (size > limit) {
            result.content.resize(limit);
            result.truncated = true;
            return result;
        }
        result.content.resize(size + kChunk);
        DWORD count = 0;
        if (!::ReadFile(file.get(), result.content.data() + size, kChunk, &count, nullptr)) {
            result.error =
                std::error_code(static_cast<int>(::GetLastError()), std::system_category());
            result.content.clear();
            return result;
        }
        // A successful read of 0 bytes marks the end of the file, and the unused part of the last
        // growth is cut off.
        if (count == 0) {
            result.content.resize(size);
            return result;
        }
        size += count;
    }
}

}  // namespace ferrule
