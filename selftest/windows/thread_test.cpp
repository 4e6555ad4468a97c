// Thread identity and test threads on Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include "failure/thread_identity.hpp"
#include "platform/os_thread.hpp"

namespace harness {
namespace {

// Each test hands one of these to its thread through look, which fills it in; the test reads it
// after joining, so the fields need no lock.
struct Seen {
    unsigned long number = 0;
    DWORD system_id = 0;
    // Starts as true so that the check for false fails if the thread never ran.
    bool main = true;
    SIZE_T stack_reserve = 0;
};

void look(void* argument) {
    Seen& seen = *static_cast<Seen*>(argument);
    seen.number = current_thread_number();
    seen.system_id = ::GetCurrentThreadId();
    seen.main = current_thread_name() == "main";
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    ::GetCurrentThreadStackLimits(&low, &high);
    // The limits span the whole reserved region, not just its committed pages, so 2 MiB gives
    // 2097152.
    seen.stack_reserve = high - low;
}

TEST(WindowsThread, IsNumberedByTheSystemAndHasTheStackAskedFor) {
    Seen seen;
    Expected<OsThread, IoError> thread = OsThread::start(look, &seen, 2 * 1024 * 1024);
    ASSERT_TRUE(thread.has_value());
    thread.value().join();
    EXPECT_EQ(seen.number, seen.system_id);
    // Zero is the initial value of both fields, so their equality alone would also hold had look
    // never run.
    EXPECT_NE(seen.number, 0u);
    EXPECT_FALSE(seen.main);
    EXPECT_EQ(seen.stack_reserve, 2u * 1024 * 1024);
    EXPECT_EQ(current_thread_number(), ::GetCurrentThreadId());
}

TEST(WindowsThread, JoiningUntilADeadlineWaitsForTheThread) {
    Seen seen;
    Expected<OsThread, IoError> thread = OsThread::start(look, &seen, 64 * 1024);
    ASSERT_TRUE(thread.has_value());
    EXPECT_TRUE(
        thread.value().join_until(std::chrono::system_clock::now() + std::chrono::seconds(30)));
    EXPECT_EQ(seen.number, seen.system_id);
}

}  // namespace
}  // namespace harness
