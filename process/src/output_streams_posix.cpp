#include "output_streams_posix.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace process {

using harness::Done;
using harness::Expected;
using harness::IoError;
using harness::unexpected;

Expected<Done, IoError> drain(std::array<OutputStream, 2>& streams) {
    std::array<pollfd, 2> polled{};
    std::size_t open_streams = 0;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        polled[i] = pollfd{streams[i].read_end.get(), POLLIN, 0};
        open_streams += streams[i].read_end.valid() ? 1 : 0;
    }
    std::vector<char> buffer(65536);
    while (open_streams > 0) {
        if (::poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return unexpected(IoError::last_os_error());
        }
        for (std::size_t i = 0; i < polled.size(); ++i) {
            if (polled[i].fd < 0 || polled[i].revents == 0) {
                continue;
            }
            const ssize_t count = ::read(polled[i].fd, buffer.data(), buffer.size());
            if (count > 0) {
                streams[i].sink->append(buffer.data(), static_cast<std::size_t>(count));
            } else if (count == 0) {
                streams[i].read_end.reset();
                polled[i].fd = -1;
                --open_streams;
            } else if (errno != EINTR) {
                return unexpected(IoError::last_os_error());
            }
        }
    }
    return Done{};
}

}  // namespace process
