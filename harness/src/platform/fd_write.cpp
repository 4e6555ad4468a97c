#include "platform/fd_write.hpp"

namespace harness {

void write_best_effort(int fd, std::string_view bytes) {
    static_cast<void>(write_all(fd, bytes));
}

}  // namespace harness
