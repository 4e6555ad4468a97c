// The order a shuffle seed gives a selection: the same seed and selection give the same order on
// every run and machine.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "harness/test_record.hpp"

namespace harness {

std::uint64_t selection_hash(const std::vector<const TestRecord*>& selection);
std::uint64_t next_shuffle_state(std::uint64_t state, std::uint64_t selection_hash);

// Permutes `items` by `seed`; `record_of` gives each item's test record.
template <class Item, class RecordOf>
void shuffle_by_seed(std::vector<Item>& items, std::uint64_t seed, RecordOf record_of) {
    std::vector<const TestRecord*> records;
    records.reserve(items.size());
    for (const Item& item : items) {
        records.push_back(record_of(item));
    }
    const std::uint64_t hash = selection_hash(records);
    const std::size_t n = items.size();
    std::uint64_t state = seed;
    for (std::size_t i = 0; i < n; ++i) {
        state = next_shuffle_state(state, hash);
        std::size_t j = i + static_cast<std::size_t>(state % (n - i));
        std::swap(items[i], items[j]);
    }
}

}  // namespace harness
