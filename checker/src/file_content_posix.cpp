/*
 * Reads a file in steps of up to 64 KiB straight into the result string, until end of file or
 * until more than `limit` bytes have arrived, then cuts the string to size.
 */
#include "file_content.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "unique_fd.hpp"

namespace ferrule {

FileContent read_file(const std::filesystem::path& path, std::size_t limit) {
    FileContent result;
    // Non-blocking, so that a FIFO in place of the file cannot stall the read.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        result.error = std::error_code(errno, std::generic_category());
        return result;
    }
    constexpr std::size_t kChunk = 65536;
    std::size_t size = 0;
    for (;;) {
        // Only a size above the limit counts as truncated. With a limit of 100000 and full reads,
        // a file of 100000 bytes is read to its end, while one of 150000 stops at 131072 and is
        // cut to 100000.
        if (size > limit) {
            result.content.resize(limit);
            result.truncated = true;
            return result;
        }
        result.content.resize(size + kChunk);
        const ssize_t count = ::read(fd.get(), result.content.data() + size, kChunk);
        if (count == 0) {
            result.content.resize(size);
            return result;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = std::error_code(errno, std::generic_category());
            result.content.clear();
            return result;
        }
        size += static_cast<std::size_t>(count);
    }
}

}  // namespace ferrule
