// What the fixture operations ask of the platform: the process's id, the system clock, the system
// temporary directory, and directories and files made with "/" (and on Windows "\") between names.
// One implementation file per platform.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "support/clock_error.hpp"
#include "support/duration.hpp"
#include "support/expected.hpp"
#include "support/io_error.hpp"

namespace scan_enumeration {

// The operating system's identifier of this process.
std::uint32_t process_id();

// The system clock's reading at the finest resolution the platform offers, as the time since
// 1970-01-01 00:00:00 UTC; the clock error when it reads earlier.
harness::Expected<harness::Duration, harness::SystemTimeError> time_since_epoch();

// The system temporary directory, absolute. Whether it exists is left to the creation of the
// scratch directory, which makes every missing parent.
harness::Expected<std::filesystem::path, harness::IoError> temporary_directory();

// Creates `directory` with every missing parent; a directory that already exists is success.
harness::Expected<harness::Done, harness::IoError> make_directories(
    const std::filesystem::path& directory);

// Creates or empties the file and writes all of `contents`, byte for byte.
harness::Expected<harness::Done, harness::IoError> write_contents(const std::filesystem::path& path,
                                                                  std::string_view contents);

}  // namespace scan_enumeration
