// The keys of one document, each stored once in its arena.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "arena.hpp"
#include "key_hash.hpp"

namespace json {

// A table of the keys stored so far, by a keyed hash of all their bytes, that grows with the
// number of distinct keys up to 65,536 of them; a key beyond those is stored each time it appears.
// Each key also remembers the last two keys that followed it: records of one kind repeat their
// keys in much the same order, and a key that follows as one did before is found without hashing
// it; any other key costs at most two comparisons more.
class StoredKeys {
  public:
    // The table never has more slots than this, at most half of them taken.
    static constexpr int max_slot_bits = 17;
    // A key lies at most this many slots past the slot its hash points to: twice the longest
    // distance measured while filling the largest table with random hashes. Where a key would
    // lie farther, the table grows; in the largest one, the key is stored without entering it.
    static constexpr std::size_t max_probes = 64;

    StoredKeys(Arena& arena, HashKey hash_key) : arena_(arena), hash_(hash_key) {}

    // The stored bytes of `key`, as `Member` reads them: those of an equal key stored before,
    // else a fresh copy.
    const char* keep(std::string_view key);

    std::size_t slot_count() const { return slots_.size(); }

    // Forgets every key, for a document whose keys are stored anew; the slots are kept.
    void forget();

  private:
    static constexpr std::uint32_t no_slot = UINT32_MAX;

    // An empty slot has no key.
    struct Slot {
        const char* key = nullptr;
        // The top 32 bits of the key's hash, whose top bits are its own slot.
        std::uint32_t hash = 0;
        // The slots of the last two keys that followed this one, the latest first.
        std::array<std::uint32_t, 2> followers = {no_slot, no_slot};
    };

    // The slot of `key`, entered now if it is new, with its stored bytes in `stored`; `no_slot`
    // for a key stored without entering the table.
    std::uint32_t find(std::string_view key, const char*& stored);
    // Puts `entry` into the first empty slot at most `max_probes` from its own; false when there
    // is none.
    bool enter(const Slot& entry);
    // Doubles the slots, more than once when a key would lie too far in the larger table; in the
    // largest table such keys are left out. Slots move, so every follower is forgotten.
    void grow();
    std::size_t home_of(std::uint32_t hash) const { return hash >> (32 - slot_bits_); }

    Arena& arena_;
    KeyHash hash_;
    // Open addressing with linear probing, at most half full; empty until the first key.
    std::vector<Slot> slots_;
    int slot_bits_ = 0;
    std::size_t count_ = 0;
    // The slot of the key kept last.
    std::uint32_t previous_ = no_slot;
};

}  // namespace json
