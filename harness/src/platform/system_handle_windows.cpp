/*
 * Looks the handle up afresh on each call and keeps none, so a standard handle replaced meanwhile
 * is seen by the next call.
 */
#include "platform/system_handle.hpp"

#include <io.h>

#include "platform/fd_write.hpp"

namespace harness {

HANDLE system_handle(int fd) {
    if (fd == standard_output) {
        return ::GetStdHandle(STD_OUTPUT_HANDLE);
    }
    if (fd == standard_error) {
        return ::GetStdHandle(STD_ERROR_HANDLE);
    }
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

}  // namespace harness
