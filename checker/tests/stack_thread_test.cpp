// The thread that gets the stack it asks for, whatever the system gives threads by default.
#include "stack_thread.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>

namespace ferrule {
namespace {

// Recurses `depth` times with a frame of about 64 KiB each; the sum keeps the frames in use.
std::size_t deep(std::size_t depth) {
    volatile unsigned char frame[std::size_t{64} << 10];
    frame[0] = static_cast<unsigned char>(depth);
    frame[sizeof frame - 1] = 1;
    return depth == 0 ? frame[sizeof frame - 1] : deep(depth - 1) + frame[0] % 2;
}

TEST(StackThread, GivesTheWorkTheStackItAskedFor) {
    // About 32 MiB of stack: more than any system gives a thread by default (1 MiB on Windows,
    // the stack limit, often 8 MiB, elsewhere), well inside the 64 MiB asked for.
    std::size_t result = 0;
    run_with_stack(std::size_t{64} << 20, [&] { result = deep(512); });
    EXPECT_EQ(result, 1u + 256u);
}

TEST(StackThread, ThrowsWhatTheWorkThrew) {
    EXPECT_THROW(run_with_stack(std::size_t{1} << 20, [] { throw std::runtime_error("thrown"); }),
                 std::runtime_error);
}

}  // namespace
}  // namespace ferrule
