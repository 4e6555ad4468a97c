/*
 * Turns the environment's shard settings into the shard to run, and maps a test's name to its
 * shard. shard_setting first settles on one pair of variables and takes both values from that pair
 * alone, then checks the total before the index, which is measured against it. The result holds a
 * shard, an error, or neither when nothing is set.
 */
#include "options/sharding.hpp"

#include "options/number_rule.hpp"

namespace harness {

namespace {

constexpr std::uint64_t fnv_offset_basis = 14695981039346656037u;
constexpr std::uint64_t fnv_prime = 1099511628211u;

struct ShardVariables {
    std::string_view total;
    std::string_view index;
};

constexpr ShardVariables test_engine_variables{"TEST_TOTAL_SHARDS", "TEST_SHARD_INDEX"};
constexpr ShardVariables gtest_variables{"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"};

std::string quoted_setting(std::string_view variable, const std::string& value) {
    return std::string(variable) + " is `" + value + "`";
}

}  // namespace

// `total` must not be 0, as the modulo would then be undefined; shard_setting refuses a total of
// 0.
std::uint64_t shard_of(std::string_view name, std::uint64_t total) {
    std::uint64_t hash = fnv_offset_basis;
    for (const char byte : name) {
        // Where char is signed, a byte above 0x7F would otherwise be sign-extended and flip the
        // hash's upper bits, giving other shards than on platforms with unsigned char.
        hash ^= static_cast<unsigned char>(byte);
        hash *= fnv_prime;
    }
    return hash % total;
}

ShardSetting shard_setting(const Environment& environment) {
    // One variable of the first pair is enough to choose it: with only TEST_TOTAL_SHARDS set
    // there, the missing TEST_SHARD_INDEX is an error even if both GTEST variables are set.
    const bool test_engine_set = environment.get(test_engine_variables.total).has_value() ||
                                 environment.get(test_engine_variables.index).has_value();
    const ShardVariables& variables = test_engine_set ? test_engine_variables : gtest_variables;
    const std::optional<std::string> total_text = environment.text(variables.total);
    const std::optional<std::string> index_text = environment.text(variables.index);
    if (!total_text && !index_text) {
        return {};
    }
    if (!total_text || !index_text) {
        const std::string_view missing = total_text ? variables.index : variables.total;
        const std::string_view present = total_text ? variables.total : variables.index;
        return {std::nullopt, std::string(missing) + " is not set, should be set with " +
                                  std::string(present) + "."};
    }
    const auto total = parse_number(*total_text);
    if (!total || total.value() == 0) {
        return {std::nullopt, quoted_setting(variables.total, *total_text) +
                                  ", should be a number greater than 0."};
    }
    const auto index = parse_number(*index_text);
    // Indexes count from 0, like shard_of's results: with a total of 3, 0 to 2 pass.
    if (!index || index.value() >= total.value()) {
        return {std::nullopt, quoted_setting(variables.index, *index_text) +
                                  ", should be a number below " + std::string(variables.total) +
                                  " (" + std::to_string(total.value()) + ")."};
    }
    return {Shard{index.value(), total.value()}, std::nullopt};
}

}  // namespace harness
