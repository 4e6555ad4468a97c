// Sharding: a run that test engines split over many machines runs one shard of the selected
// tests, as the environment says: TEST_TOTAL_SHARDS and TEST_SHARD_INDEX or, when neither of those
// is set, GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/environment.hpp"

namespace harness {

struct Shard {
    std::uint64_t index = 0;
    std::uint64_t total = 1;
    bool operator==(const Shard&) const = default;
};

// The shard that the test named `name` belongs to among `total`: the 64-bit FNV-1a hash of the
// name's bytes (offset basis 14695981039346656037, prime 1099511628211) modulo `total`. The hash
// depends on the name alone, so a test keeps its shard on every platform and in every version,
// whatever other tests are added, renamed or removed.
std::uint64_t shard_of(std::string_view name, std::uint64_t total);

// The shard the environment asks for, none when neither pair of settings is set; or the message of
// a bad setting: "TEST_SHARD_INDEX is `3`, should be a number below TEST_TOTAL_SHARDS (3)."
struct ShardSetting {
    std::optional<Shard> shard;
    std::optional<std::string> error;
};
ShardSetting shard_setting(const Environment& environment);

}  // namespace harness
