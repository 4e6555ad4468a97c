// The system's handle of an open file or directory on Windows.
#pragma once

#include <windows.h>

#include "unique_handle.hpp"

namespace ferrule {

using NativeHandle = HANDLE;

// No handle: what a failed open gives.
inline const NativeHandle kNoHandle = INVALID_HANDLE_VALUE;

}  // namespace ferrule
