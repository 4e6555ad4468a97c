/*
 * Gives equal keys one stored copy in the arena, so repeated keys of a document cost no further
 * copies while the table has room for them. A key is first compared with the two that lately
 * followed the previous key, which needs no hash when objects repeat their key order. Otherwise an
 * open-addressed table is probed, and a new key is copied and entered. Links between keys are slot
 * indices, so growing the table discards them.
 */
#include "stored_keys.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "tree.hpp"

namespace json {

namespace {

constexpr int first_slot_bits = 8;
// Half the slots of the largest table, so entering a key there never asks for further growth.
constexpr std::size_t max_keys = std::size_t{1} << (StoredKeys::max_slot_bits - 1);

// Whether two keys are equal; keys up to 16 bytes are compared in at most two overlapping loads.
bool same_key(std::string_view a, std::string_view b) {
    const std::size_t length = a.size();
    if (length != b.size()) {
        return false;
    }
    const auto same = [&]<class Part>(Part, std::size_t at) {
        Part in_a;
        Part in_b;
        std::memcpy(&in_a, a.data() + at, sizeof in_a);
        std::memcpy(&in_b, b.data() + at, sizeof in_b);
        return in_a == in_b;
    };
    if (length > 16) {
        return std::memcmp(a.data(), b.data(), length) == 0;
    }
    // For length 11 the loads cover bytes 0 to 7 and 3 to 10.
    if (length >= 8) {
        return same(std::uint64_t{}, 0) && same(std::uint64_t{}, length - 8);
    }
    if (length >= 4) {
        return same(std::uint32_t{}, 0) && same(std::uint32_t{}, length - 4);
    }
    // First, middle and last cover all of 1 to 3 bytes: length 2 compares indices 0, 1, 1.
    return length == 0 ||
           (a[0] == b[0] && a[length / 2] == b[length / 2] && a[length - 1] == b[length - 1]);
}

}  // namespace

const char* StoredKeys::keep(std::string_view key) {
    if (previous_ != no_slot) {
        std::array<std::uint32_t, 2>& followers = slots_[previous_].followers;
        for (std::uint32_t& follower : followers) {
            if (follower != no_slot && same_key(Tree::key_at(slots_[follower].key), key)) {
                // The match moves to the front, so the next miss evicts the other follower.
                std::swap(follower, followers[0]);
                previous_ = followers[0];
                return slots_[previous_].key;
            }
        }
    }
    const char* stored = nullptr;
    const std::uint32_t slot = find(key, stored);
    // Tested again because find() may have grown the table and reset previous_.
    if (previous_ != no_slot && slot != no_slot) {
        std::array<std::uint32_t, 2>& followers = slots_[previous_].followers;
        followers = {slot, followers[0]};
    }
    previous_ = slot;
    return stored;
}

std::uint32_t StoredKeys::find(std::string_view key, const char*& stored) {
    const auto hash = static_cast<std::uint32_t>(hash_(key) >> 32);
    if (slots_.empty()) {
        grow();
    }
    // A new key is copied once, even when the table grows after it was entered.
    const auto store = [&] {
        if (stored == nullptr) {
            stored = Tree::stored_key(arena_, key);
        }
    };
    for (;;) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = home_of(hash);
        std::size_t probe = 0;
        // Keys are never removed singly, so an empty slot ends the search.
        for (; probe < max_probes && slots_[at].key != nullptr; ++probe, at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.hash == hash && same_key(Tree::key_at(slot.key), key)) {
                stored = slot.key;
                return static_cast<std::uint32_t>(at);
            }
        }
        if (probe == max_probes) {
            if (slot_bits_ == max_slot_bits) {
                store();
                // The caller still gets a valid copy, but the key is not remembered and a later
                // occurrence is copied again.
                return no_slot;
            }
            grow();
            continue;
        }
        store();
        if (count_ == max_keys) {
            return no_slot;
        }
        slots_[at] = {stored, hash};
        ++count_;
        // At 256 slots the 129th key triggers growth, since 258 exceeds 256.
        if (2 * count_ <= slots_.size()) {
            return static_cast<std::uint32_t>(at);
        }
        // The key moves with the others and is found again in the larger table.
        grow();
    }
}

void StoredKeys::forget() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
    previous_ = no_slot;
}

bool StoredKeys::enter(const Slot& entry) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = home_of(entry.hash);
    for (std::size_t probe = 0; probe < max_probes; ++probe, at = (at + 1) & mask) {
        if (slots_[at].key == nullptr) {
            slots_[at] = {entry.key, entry.hash};
            return true;
        }
    }
    return false;
}

void StoredKeys::grow() {
    const std::vector<Slot> old = std::move(slots_);
    // Slot indices change here, and enter() carries over only key and hash, not followers.
    previous_ = no_slot;
    for (int bits = old.empty() ? first_slot_bits : slot_bits_ + 1;; ++bits) {
        slot_bits_ = bits;
        slots_.assign(std::size_t{1} << bits, Slot{});
        count_ = 0;
        bool all_entered = true;
        for (const Slot& entry : old) {
            if (entry.key != nullptr) {
                if (enter(entry)) {
                    ++count_;
                } else {
                    all_entered = false;
                }
            }
        }
        // Below the largest size, a key without a free slot within max_probes forces a retry with
        // twice the slots; at the largest it is left out.
        if (all_entered || bits == max_slot_bits) {
            return;
        }
    }
}

}  // namespace json
