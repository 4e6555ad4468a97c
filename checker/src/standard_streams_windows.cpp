#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "standard_streams.hpp"

namespace ferrule {

// The C runtime opens the standard streams in text mode, which writes each line feed as a
// carriage return and a line feed.
void use_binary_standard_streams() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

}  // namespace ferrule
