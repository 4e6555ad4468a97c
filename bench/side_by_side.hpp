// Side-by-side timing: two pieces of work run in turns within one process, and the best time of
// each is kept, so that both see the same machine state and a passing disturbance on a shared
// machine spoils a round rather than the comparison.
#pragma once

#include <algorithm>
#include <chrono>
#include <limits>

namespace bench {

struct BestTimes {
    double ours_seconds = std::numeric_limits<double>::infinity();
    double peer_seconds = std::numeric_limits<double>::infinity();
};

template <typename Work>
double seconds_of(Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `ours` and `peer` in alternation, `rounds` times each, the order swapped every round.
template <typename Ours, typename Peer>
BestTimes best_of_interleaved(int rounds, Ours ours, Peer peer) {
    BestTimes best;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            best.ours_seconds = std::min(best.ours_seconds, seconds_of(ours));
            best.peer_seconds = std::min(best.peer_seconds, seconds_of(peer));
        } else {
            best.peer_seconds = std::min(best.peer_seconds, seconds_of(peer));
            best.ours_seconds = std::min(best.ours_seconds, seconds_of(ours));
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
