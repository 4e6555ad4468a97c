// The keys of one document, each stored once in its arena.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "arena.hpp"
#include "key_hash.hpp"

namespace json {

// A table of the keys stored so far, by a keyed hash of all their bytes, that grows with the
// number of distinct keys up to 65,536 of them; a key beyond those is stored each time it appears.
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

  private:
    // An empty slot has no key.
    struct Slot {
        std::uint64_t hash = 0;
        const char* key = nullptr;
    };

    // Puts `entry` into the first empty slot at most `max_probes` from its own; false when there
    // is none.
    bool enter(Slot entry);
    // Doubles the slots, more than once when a key would lie too far in the larger table; in the
    // largest table such keys are left out.
    void grow();

    Arena& arena_;
    KeyHash hash_;
    // Open addressing with linear probing, at most half full; empty until the first key.
    std::vector<Slot> slots_;
    int slot_bits_ = 0;
    std::size_t count_ = 0;
};

}  // namespace json
