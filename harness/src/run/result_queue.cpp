/*
 * Results enter at the back and leave at the front under one mutex. A stop or a crash is not
 * queued but kept as a flag that the waits check first, so it overtakes results still waiting. The
 * flags are never cleared, so every later wait throws too.
 */
#include "run/result_queue.hpp"

namespace harness {

void ResultQueue::push(FinishedTest result) {
    {
        std::lock_guard lock(mutex_);
        results_.push_back(std::move(result));
    }
    arrived_.notify_one();
}

void ResultQueue::stop(int signal) {
    {
        std::lock_guard lock(mutex_);
        stop_signal_ = signal;
    }
    arrived_.notify_one();
}

void ResultQueue::crash(const Crash& crash) {
    {
        std::lock_guard lock(mutex_);
        if (!crash_) {
            crash_ = crash;
        }
    }
    arrived_.notify_one();
}

std::optional<Crash> ResultQueue::crashed() {
    std::lock_guard lock(mutex_);
    return crash_;
}

void ResultQueue::throw_if_ended() const {
    if (crash_) {
        throw TestCrashed{*crash_};
    }
    if (stop_signal_) {
        throw RunStopped{*stop_signal_};
    }
}

FinishedTest ResultQueue::take_front() {
    // Called with the lock held, after a wait whose condition was met: if this does not throw,
    // results_ has a front.
    throw_if_ended();
    FinishedTest result = std::move(results_.front());
    results_.pop_front();
    return result;
}

void ResultQueue::throw_if_stopped() {
    std::lock_guard lock(mutex_);
    throw_if_ended();
}

FinishedTest ResultQueue::pop() {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [this] { return ended() || !results_.empty(); });
    return take_front();
}

std::optional<FinishedTest> ResultQueue::pop_until(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    // The condition is checked before the deadline counts, so a deadline already past still yields
    // a queued result.
    if (!arrived_.wait_until(lock, deadline, [this] { return ended() || !results_.empty(); })) {
        return std::nullopt;
    }
    return take_front();
}

}  // namespace harness
