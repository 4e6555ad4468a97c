/*
 * Hands out test positions one call at a time, judged against the tests the caller says are
 * running. Deferred tests get the first chance, then the scan goes on from `next_`. After an empty
 * answer the caller has to ask again once a running test has ended.
 */
#include "run/start_order.hpp"

#include <algorithm>

namespace harness {

StartOrder::StartOrder(std::vector<const TestRecord*> tests) : tests_(std::move(tests)) {
    constrained_ = std::any_of(tests_.begin(), tests_.end(), [](const TestRecord* test) {
        return test->serial || !test->exclusive.empty();
    });
}

// Does not look at whether the test itself is serial: `take_next` settles that first and never
// defers a serial test.
bool StartOrder::may_start(std::size_t position, std::span<const TestRecord* const> running) const {
    const std::string_view group = tests_[position]->exclusive;
    return std::none_of(running.begin(), running.end(), [&](const TestRecord* other) {
        return other->serial || (!group.empty() && other->exclusive == group);
    });
}

std::optional<std::size_t> StartOrder::take_next(std::span<const TestRecord* const> running) {
    if (!constrained_) {
        return next_ < tests_.size() ? std::optional(next_++) : std::nullopt;
    }
    for (auto deferred = deferred_.begin(); deferred != deferred_.end(); ++deferred) {
        if (may_start(*deferred, running)) {
            const std::size_t position = *deferred;
            deferred_.erase(deferred);
            return position;
        }
    }
    while (next_ < tests_.size()) {
        const std::size_t position = next_;
        const TestRecord& test = *tests_[position];
        if (test.serial) {
            // It waits for every test before it, and the tests after it wait for it.
            if (!running.empty() || !deferred_.empty()) {
                // `next_` stays put, so later calls stop here again and nothing behind the serial
                // test overtakes it.
                return std::nullopt;
            }
            ++next_;
            return position;
        }
        ++next_;
        if (may_start(position, running)) {
            return position;
        }
        // With tests 0 and 1 in one group and 2 in none, 1 lands here while 0 runs and 2 starts.
        deferred_.push_back(position);
    }
    return std::nullopt;
}

}  // namespace harness
