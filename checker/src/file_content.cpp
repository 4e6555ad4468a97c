/*
 * Reads a whole file into memory through a 64 KiB stack buffer, with no upper bound on its size,
 * and hands back open and read failures in `error`.
 */
#include "file_content.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "unique_fd.hpp"

namespace ferrule {

FileContent read_file(const std::filesystem::path& path) {
    FileContent result;
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        result.error = std::error_code(errno, std::generic_category());
        return result;
    }
    std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer.data(), buffer.size());
        if (count == 0) {
            return result;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = std::error_code(errno, std::generic_category());
            // A failure midway discards what was already read, so an error never comes with
            // partial content.
            result.content.clear();
            return result;
        }
        result.content.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

}  // namespace ferrule
