// The order tests start in when several run at once: the selection's order, except that a test of
// an exclusive group waits while a test of its group runs, and the tests after it start meanwhile;
// and a serial test waits until no test runs, and no test starts while it runs.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "harness/test_record.hpp"

namespace harness {

class StartOrder {
  public:
    // `tests` in the selection's order; they must outlive the order.
    explicit StartOrder(std::vector<const TestRecord*> tests);

    // Whether every test has started.
    bool done() const { return next_ == tests_.size() && deferred_.empty(); }

    // Whether any test belongs to an exclusive group or runs alone: without, the tests start in
    // the selection's order whatever runs.
    bool constrained() const { return constrained_; }

    // The position of the next test that may start beside the tests running now (their records),
    // taken out of the order; nothing when none may start now.
    std::optional<std::size_t> take_next(std::span<const TestRecord* const> running);

  private:
    // Whether the test at `position` may start beside `running`.
    bool may_start(std::size_t position, std::span<const TestRecord* const> running) const;

    std::vector<const TestRecord*> tests_;
    bool constrained_ = false;
    // The first test not looked at yet.
    std::size_t next_ = 0;
    // Tests passed over while their group was busy, in order; all before `next_`.
    std::vector<std::size_t> deferred_;
};

}  // namespace harness
