/*
 * Empties the C++ and C output buffers before `_Exit`, which runs no destructors or exit handlers.
 */
#include "platform/end_process.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace harness {

void end_process(int status) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace harness
