// The system's texts for errno values (the C library's).
#include <gtest/gtest.h>

#include <cerrno>

#include "support/io_error.hpp"

namespace {

TEST(SystemMessage, HasNoTrailingWhiteSpace) {
    EXPECT_EQ(harness::system_message(ENOENT), "No such file or directory");
}

}  // namespace
