/*
 * Hashes the selection's size and names, in their given order, into one number, then mixes that
 * number into every shuffle state, so the order follows from both the seed and the selection.
 */
#include "run/shuffle.hpp"

#include "run/sip_hasher.hpp"

namespace harness {

namespace {

SipHasher shuffle_hasher() {
    return SipHasher(1, 3, 0, 0);
}

}  // namespace

std::uint64_t selection_hash(const std::vector<const TestRecord*>& selection) {
    SipHasher hasher = shuffle_hasher();
    hasher.write_u64(selection.size());
    for (const TestRecord* record : selection) {
        hasher.write_u64(2);
        hasher.write(record->name);
        // Ends the name, so that "ab", "c" and "a", "bc" feed different bytes.
        hasher.write_byte(0xff);
        hasher.write_u64(0);
    }
    return hasher.finish();
}

std::uint64_t next_shuffle_state(std::uint64_t state, std::uint64_t selection_hash) {
    SipHasher hasher = shuffle_hasher();
    hasher.write_u64(state);
    hasher.write_u64(selection_hash);
    return hasher.finish();
}

}  // namespace harness
