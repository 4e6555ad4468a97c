/*
 * Keeps one arena copy of each distinct key, so that repeated keys share their bytes. `keep`
 * hashes the key, walks the slots from the place the hash gives, and ends either at an equal key
 * or at an empty slot, where it has `Tree` store a fresh copy. `grow` makes the first table and
 * later doubles it. The table holds pointers into the arena and never frees a key.
 */
#include "stored_keys.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#include "tree.hpp"

namespace json {

namespace {

constexpr int first_slot_bits = 8;
constexpr int last_slot_bits = 17;
// Half of the largest table: with 65,536 keys in 131,072 slots, `2 * count_ > slots_.size()` is
// still false, so the table never grows past 17 bits.
constexpr std::size_t max_keys = std::size_t{1} << (last_slot_bits - 1);

// A hash of a key's length and of up to its first and last eight bytes; its high bits are the
// most mixed.
std::uint64_t hash_of(std::string_view key) {
    const char* const bytes = key.data();
    const std::size_t length = key.size();
    std::uint64_t hash = length;
    if (length >= 8) {
        std::uint64_t first;
        std::uint64_t last;
        std::memcpy(&first, bytes, sizeof first);
        std::memcpy(&last, bytes + length - 8, sizeof last);
        // For a length of 8 both loads read the same bytes; without the rotation they would cancel
        // out and every such key would hash alike.
        hash ^= first ^ std::rotl(last, 29);
    } else if (length >= 4) {
        std::uint32_t first;
        std::uint32_t last;
        std::memcpy(&first, bytes, sizeof first);
        std::memcpy(&last, bytes + length - 4, sizeof last);
        hash ^= first ^ std::uint64_t{last} << 32;
    } else if (length > 0) {
        // For one to three bytes the positions 0, `length / 2` and `length - 1` cover the whole
        // key: 0, 1, 1 for two bytes and 0, 1, 2 for three.
        hash ^= std::uint64_t{static_cast<unsigned char>(bytes[0])} << 8 ^
                std::uint64_t{static_cast<unsigned char>(bytes[length / 2])} << 16 ^
                std::uint64_t{static_cast<unsigned char>(bytes[length - 1])} << 24;
    }
    return hash * 0x9E3779B97F4A7C15;
}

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
    if (length >= 8) {
        // The loads overlap when the length is below 16: for 11 bytes they cover 0 to 7 and 3 to
        // 10.
        return same(std::uint64_t{}, 0) && same(std::uint64_t{}, length - 8);
    }
    if (length >= 4) {
        return same(std::uint32_t{}, 0) && same(std::uint32_t{}, length - 4);
    }
    return length == 0 ||
           (a[0] == b[0] && a[length / 2] == b[length / 2] && a[length - 1] == b[length - 1]);
}

}  // namespace

const char* StoredKeys::keep(std::string_view key) {
    if (slots_.empty()) {
        grow();
    }
    const std::size_t mask = slots_.size() - 1;
    // The top `slot_bits_` bits select the slot, 0 to 255 for 8 bits. The probe wraps at the end
    // of the table and must stop, because at least half of the slots are empty.
    for (auto at = static_cast<std::size_t>(hash_of(key) >> (64 - slot_bits_));;
         at = (at + 1) & mask) {
        const char*& slot = slots_[at];
        if (slot == nullptr) {
            const char* const stored = Tree::stored_key(arena_, key);
            // Once the table is full the key is still stored, but not entered, so its next
            // appearance stores it again.
            if (count_ < max_keys) {
                slot = stored;
                ++count_;
                // The 129th key in 256 slots brings the table to 512.
                if (2 * count_ > slots_.size()) {
                    grow();
                }
            }
            // `slot` refers into the old table if `grow` has run, so the local pointer is
            // returned.
            return stored;
        }
        if (same_key(Tree::key_at(slot), key)) {
            return slot;
        }
    }
}

void StoredKeys::grow() {
    std::vector<const char*> old = std::move(slots_);
    slot_bits_ = old.empty() ? first_slot_bits : slot_bits_ + 1;
    slots_.assign(std::size_t{1} << slot_bits_, nullptr);
    const std::size_t mask = slots_.size() - 1;
    // Each key is placed anew, since one more hash bit now selects its slot. The keys are known to
    // differ, so finding an empty slot is enough.
    for (const char* stored : old) {
        if (stored != nullptr) {
            auto at = static_cast<std::size_t>(hash_of(Tree::key_at(stored)) >> (64 - slot_bits_));
            while (slots_[at] != nullptr) {
                at = (at + 1) & mask;
            }
            slots_[at] = stored;
        }
    }
}

}  // namespace json
