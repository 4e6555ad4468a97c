// The system's handle of an open file or directory on POSIX systems: a file descriptor.
#pragma once

#include "unique_fd.hpp"

namespace ferrule {

using NativeHandle = int;
using UniqueHandle = UniqueFd;

// No handle: what a failed open gives.
inline constexpr NativeHandle kNoHandle = -1;

}  // namespace ferrule
