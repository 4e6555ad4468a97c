// The frame reader of builds without the compiler's backtrace library names each frame from the
// symbol tables of the loaded objects. Built here on its own, whichever reader the harness uses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failure/stack_frames.hpp"

// Outside any anonymous namespace and never inlined, so that the symbol table holds it and the
// stack has a frame of its own for it.
[[gnu::noinline]] std::vector<harness::StackFrame> frames_seen_from_a_named_function() {
    std::vector<harness::StackFrame> frames = harness::current_frames();
    // Kept after the call, so the call is not a tail call that leaves no frame behind.
    asm volatile("" ::: "memory");
    return frames;
}

namespace {

std::vector<std::string> function_names(const std::vector<harness::StackFrame>& frames) {
    std::vector<std::string> names;
    for (const harness::StackFrame& frame : frames) {
        names.push_back(frame.function);
    }
    return names;
}

TEST(SymbolTableFrames, NameTheCallersFromTheSymbolTablesWithoutSourcePositions) {
    std::vector<harness::StackFrame> frames = frames_seen_from_a_named_function();

    EXPECT_THAT(function_names(frames), testing::Contains("frames_seen_from_a_named_function()"));
    EXPECT_THAT(function_names(frames), testing::Contains("harness::current_frames()"));
    for (const harness::StackFrame& frame : frames) {
        EXPECT_EQ(frame.file, "") << frame.function;
        EXPECT_EQ(frame.line, 0) << frame.function;
    }
}

}  // namespace
