#include "run/result_queue.hpp"

namespace harness {

void ResultQueue::push(FinishedTest result) {
    {
        std::lock_guard lock(mutex_);
        results_.push_back(std::move(result));
    }
    arrived_.notify_one();
}

FinishedTest ResultQueue::take_front() {
    FinishedTest result = std::move(results_.front());
    results_.pop_front();
    return result;
}

FinishedTest ResultQueue::pop() {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [this] { return !results_.empty(); });
    return take_front();
}

std::optional<FinishedTest> ResultQueue::pop_until(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_until(lock, deadline, [this] { return !results_.empty(); })) {
        return std::nullopt;
    }
    return take_front();
}

}  // namespace harness
