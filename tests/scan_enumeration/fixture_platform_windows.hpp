// The choice of the system temporary directory on Windows, open to the suite's own tests.
#pragma once

#include <windows.h>

#include <filesystem>

#include "support/expected.hpp"
#include "support/io_error.hpp"

namespace scan_enumeration {

// GetTempPath2W and GetTempPathW take and answer alike.
using TempPathFunction = DWORD(WINAPI*)(DWORD, LPWSTR);

// GetTempPath2W where the system offers it (it is looked up in kernel32.dll, since older systems
// lack it), else GetTempPathW.
TempPathFunction temp_path_function();

// The folder that `function` names; the system's error when it names none.
harness::Expected<std::filesystem::path, harness::IoError> temporary_directory_from(
    TempPathFunction function);

}  // namespace scan_enumeration
