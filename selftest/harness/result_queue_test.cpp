// The result queue's ends: a crash ends every wait ahead of results and of a stop, and the first
// crash is the one kept.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>

#include "run/result_queue.hpp"

namespace {

using harness::Crash;
using harness::FatalFault;
using harness::FinishedTest;
using harness::ResultQueue;
using harness::RunStopped;
using harness::TestCrashed;

// Signal and thread number both differ between the two crashes, so the checks can tell which one
// the queue kept.
const Crash first_crash{FatalFault{SIGSEGV, 0, nullptr}, 41};
const Crash second_crash{FatalFault{SIGABRT, 0, nullptr}, 42};

// Each call drops what the wait returns: the tests look only at the exception that ends it, and a
// plain return is a failure.
struct Wait {
    const char* name;
    std::function<void(ResultQueue&)> call;
};

const Wait waits[] = {
    {"pop", [](ResultQueue& queue) { static_cast<void>(queue.pop()); }},
    {"pop_until",
     [](ResultQueue& queue) {
         // The deadline lies well ahead, so that time running out plays no part in how the call
         // ends.
         static_cast<void>(
             queue.pop_until(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
     }},
    {"throw_if_stopped", [](ResultQueue& queue) { queue.throw_if_stopped(); }},
};

TEST(ResultQueue, ACrashEndsEveryWaitAheadOfResultsAndOfAStop) {
    for (const Wait& wait : waits) {
        ResultQueue queue;
        // The result and the stop are in the queue before the crash, so the crash has to win by
        // rank and not by arrival.
        queue.push(FinishedTest{});
        queue.stop(SIGTERM);
        queue.crash(first_crash);
        queue.crash(second_crash);
        try {
            wait.call(queue);
            ADD_FAILURE() << wait.name << " returned";
        } catch (const TestCrashed& crashed) {
            EXPECT_EQ(crashed.crash.fault.signal, SIGSEGV) << wait.name;
            EXPECT_EQ(crashed.crash.thread, 41u) << wait.name;
        }
        // Throwing the crash does not use it up: the queue still reports it afterwards.
        ASSERT_TRUE(queue.crashed()) << wait.name;
        EXPECT_EQ(queue.crashed()->thread, 41u) << wait.name;
    }
}

TEST(ResultQueue, AStopWithoutACrashEndsTheWaitsAsAStop) {
    for (const Wait& wait : waits) {
        ResultQueue queue;
        queue.stop(SIGINT);
        try {
            wait.call(queue);
            ADD_FAILURE() << wait.name << " returned";
        } catch (const RunStopped& stopped) {
            EXPECT_EQ(stopped.signal, SIGINT) << wait.name;
        }
        EXPECT_FALSE(queue.crashed()) << wait.name;
    }
}

}  // namespace
