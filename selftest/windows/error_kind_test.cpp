// The kinds of Windows error codes.
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>
#include <vector>

#include "support/io_error.hpp"

namespace harness {
namespace {

TEST(WindowsErrorKind, ClassifiesTheSystemsCodes) {
    const std::vector<std::pair<int, ErrorKind>> cases = {
        {2, ErrorKind::not_found},
        {3, ErrorKind::not_found},
        {15, ErrorKind::not_found},
        {53, ErrorKind::not_found},
        {67, ErrorKind::not_found},
        {5, ErrorKind::permission_denied},
        {80, ErrorKind::already_exists},
        {183, ErrorKind::already_exists},
        {145, ErrorKind::directory_not_empty},
        {123, ErrorKind::invalid_filename},
        {161, ErrorKind::invalid_filename},
        {206, ErrorKind::invalid_filename},
        {39, ErrorKind::storage_full},
        {112, ErrorKind::storage_full},
        {109, ErrorKind::broken_pipe},
        {87, ErrorKind::invalid_input},
        {WSAECONNREFUSED, ErrorKind::connection_refused},
        {WSAEWOULDBLOCK, ErrorKind::would_block},
        {0, ErrorKind::uncategorized},
        {31, ErrorKind::uncategorized},
        {-1, ErrorKind::uncategorized},
    };
    for (const auto& [code, kind] : cases) {
        EXPECT_EQ(kind_name(kind_of_os_code(code)), kind_name(kind)) << "code " << code;
    }
}

TEST(WindowsErrorKind, NeverGivesTheKindsWithoutAWindowsCode) {
    const std::vector<ErrorKind> never = {
        ErrorKind::stale_network_file_handle,
        ErrorKind::invalid_data,
        ErrorKind::write_zero,
        ErrorKind::executable_file_busy,
        ErrorKind::argument_list_too_long,
        ErrorKind::interrupted,
        ErrorKind::unexpected_eof,
        ErrorKind::in_progress,
        ErrorKind::other,
    };
    for (int code = 0; code < 20000; ++code) {
        const ErrorKind kind = kind_of_os_code(code);
        for (const ErrorKind excluded : never) {
            EXPECT_NE(kind_name(kind), kind_name(excluded)) << "code " << code;
        }
    }
}

TEST(WindowsErrorKind, TheLastErrorIsTheSystemsLastErrorCode) {
    ::SetLastError(ERROR_FILE_EXISTS);
    const IoError error = IoError::last_os_error();
    EXPECT_EQ(error.os_code(), ERROR_FILE_EXISTS);
    EXPECT_EQ(kind_name(error.kind()), "AlreadyExists");
}

}  // namespace
}  // namespace harness
