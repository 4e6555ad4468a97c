// The table of a document's stored keys: its keyed hash is SipHash-1-3 over every byte, equal
// keys share their bytes through every growth of the table up to its last key, and keys that
// would lie beyond the probe bound grow the table and, in the largest one, are stored again
// instead of being lost.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "arena.hpp"
#include "key_hash.hpp"
#include "run/sip_hasher.hpp"
#include "stored_keys.hpp"
#include "tree.hpp"

namespace {

constexpr json::HashKey test_hash_key{0x0706050403020100, 0x0f0e0d0c0b0a0908};

// "shared__" + the number in eight digits + "__suffix": 24 bytes whose first and last eight
// bytes are the same for every number.
std::string shared_ends_key(std::size_t number) {
    char middle[9];
    std::snprintf(middle, sizeof middle, "%08zu", number);
    return std::string("shared__") + middle + "__suffix";
}

TEST(KeyHash, IsSipHashOneThreeOfEveryByte) {
    std::mt19937_64 random(20261216);
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string bytes(length, '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random());
        }
        const json::HashKey key{random(), random()};
        harness::SipHasher reference(1, 3, key.low, key.high);
        reference.write(bytes);
        EXPECT_EQ(json::KeyHash(key)(bytes), reference.finish()) << "length " << length;
    }
}

TEST(StoredKeys, EqualKeysShareTheirBytesUpToTheLastEnteredKey) {
    constexpr std::size_t entered = std::size_t{1} << (json::StoredKeys::max_slot_bits - 1);
    json::Arena arena(64 * 1024);
    json::StoredKeys stored(arena, test_hash_key);
    std::vector<const char*> first;
    for (std::size_t i = 0; i < entered + 100; ++i) {
        first.push_back(stored.keep(shared_ends_key(i)));
    }
    for (std::size_t i = 0; i < first.size(); ++i) {
        const std::string key = shared_ends_key(i);
        const char* again = stored.keep(key);
        ASSERT_EQ(json::Tree::key_at(again), key);
        ASSERT_EQ(again == first[i], i < entered) << key;
    }
}

// Keys whose slots in the largest table all lie in the first `max_probes` slots: twice as many as
// can lie within `max_probes` of their own slot there.
TEST(StoredKeys, KeysBeyondTheProbeBoundGrowTheTableAndAreStoredAgain) {
    constexpr std::size_t bound = json::StoredKeys::max_probes;
    const json::KeyHash hash(test_hash_key);
    std::vector<std::string> keys;
    for (std::size_t i = 0; keys.size() < 2 * bound; ++i) {
        std::string key = "key " + std::to_string(i);
        if (hash(key) >> (64 - json::StoredKeys::max_slot_bits) < bound) {
            keys.push_back(std::move(key));
        }
    }
    json::Arena arena(64 * 1024);
    json::StoredKeys stored(arena, test_hash_key);
    std::vector<const char*> first;
    for (const std::string& key : keys) {
        first.push_back(stored.keep(key));
        ASSERT_EQ(json::Tree::key_at(first.back()), key);
    }
    EXPECT_EQ(stored.slot_count(), std::size_t{1} << json::StoredKeys::max_slot_bits);
    std::size_t shared = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const char* again = stored.keep(keys[i]);
        ASSERT_EQ(json::Tree::key_at(again), keys[i]);
        shared += again == first[i] ? 1 : 0;
    }
    // The first `bound` keys always fit; the last can never lie within `bound` of its slot.
    EXPECT_GE(shared, bound);
    EXPECT_LT(shared, keys.size());
}

}  // namespace
