// Side-by-side timing: two pieces of work run in turns within one process, and the best time of
// each is kept, so that both see the same machine state and a passing disturbance on a shared
// machine spoils a round rather than the comparison.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <limits>

namespace bench {

struct BestTimes {
    double ours_seconds = std::numeric_limits<double>::infinity();
    double peer_seconds = std::numeric_limits<double>::infinity();
};

// The processor time of the calling thread: for work done on one thread, it leaves out the time
// the thread waited for a processor that others were using.
struct ThreadCpuClock {
    static double seconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
};

// Elapsed time, for work that waits or runs on several threads.
struct WallClock {
    static double seconds() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

template <typename Clock = WallClock, typename Work>
double seconds_of(Work& work) {
    const double start = Clock::seconds();
    work();
    return Clock::seconds() - start;
}

// Runs `ours` and `peer` in alternation, `rounds` times each, the order swapped every round.
template <typename Clock = WallClock, typename Ours, typename Peer>
BestTimes best_of_interleaved(int rounds, Ours ours, Peer peer) {
    BestTimes best;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            best.ours_seconds = std::min(best.ours_seconds, seconds_of<Clock>(ours));
            best.peer_seconds = std::min(best.peer_seconds, seconds_of<Clock>(peer));
        } else {
            best.peer_seconds = std::min(best.peer_seconds, seconds_of<Clock>(peer));
            best.ours_seconds = std::min(best.ours_seconds, seconds_of<Clock>(ours));
        }
    }
    return best;
}

// Keeps the compiler from dropping work whose result is otherwise unused.
template <typename T>
void keep(const T& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

}  // namespace bench
