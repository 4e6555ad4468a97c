// Sharding: the shard of each name is fixed (the same table holds on every platform the project
// builds for), the settings' good and bad values, and shards that together select every test once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "option_fixture.hpp"
#include "options/sharding.hpp"
#include "run/selection.hpp"

namespace {

using harness::Shard;
using harness::shard_of;
using harness::shard_setting;
using option_tests::FakeEnvironment;
using Variables = std::map<std::string, std::string>;

struct NamedShard {
    std::string name;
    std::uint64_t of_three;
    std::uint64_t of_seven;
};

// Worked out apart from the harness, from the 64-bit FNV-1a hash of each name's bytes.
const NamedShard named_shards[] = {
    {"", 2, 2},
    {"a", 1, 5},
    {"passes", 0, 6},
    {"fails::expect_true", 2, 5},
    {"git_default_keeps_root_tags_and_drops_ignored_trees", 0, 1},
    {"prints \"markup\" <&> \\ text", 1, 6},
    {"\xc3\xa9t\xc3\xa9::\xe6\x97\xa5\xe6\x9c\xac", 0, 5},
};

TEST(ShardOf, EachNameHasTheShardOfItsHash) {
    for (const NamedShard& named : named_shards) {
        EXPECT_EQ(shard_of(named.name, 3), named.of_three) << named.name;
        EXPECT_EQ(shard_of(named.name, 7), named.of_seven) << named.name;
        EXPECT_EQ(shard_of(named.name, 1), 0u) << named.name;
    }
}

struct SettingCase {
    Variables variables;
    std::optional<Shard> shard;
    std::optional<std::string> error;
};

const SettingCase setting_cases[] = {
    {{}, std::nullopt, std::nullopt},
    {{{"TEST_TOTAL_SHARDS", "3"}, {"TEST_SHARD_INDEX", "2"}}, Shard{2, 3}, std::nullopt},
    {{{"TEST_TOTAL_SHARDS", "+3"}, {"TEST_SHARD_INDEX", "0"}}, Shard{0, 3}, std::nullopt},
    {{{"GTEST_TOTAL_SHARDS", "4"}, {"GTEST_SHARD_INDEX", "1"}}, Shard{1, 4}, std::nullopt},
    // The test engine's pair is taken whenever one of it is set.
    {{{"TEST_TOTAL_SHARDS", "3"},
      {"TEST_SHARD_INDEX", "1"},
      {"GTEST_TOTAL_SHARDS", "4"},
      {"GTEST_SHARD_INDEX", "9"}},
     Shard{1, 3},
     std::nullopt},
    {{{"TEST_SHARD_INDEX", "1"}, {"GTEST_TOTAL_SHARDS", "4"}, {"GTEST_SHARD_INDEX", "1"}},
     std::nullopt,
     "TEST_TOTAL_SHARDS is not set, should be set with TEST_SHARD_INDEX."},
    {{{"TEST_TOTAL_SHARDS", "3"}},
     std::nullopt,
     "TEST_SHARD_INDEX is not set, should be set with TEST_TOTAL_SHARDS."},
    {{{"TEST_TOTAL_SHARDS", "0"}, {"TEST_SHARD_INDEX", "0"}},
     std::nullopt,
     "TEST_TOTAL_SHARDS is `0`, should be a number greater than 0."},
    {{{"TEST_TOTAL_SHARDS", "three"}, {"TEST_SHARD_INDEX", "0"}},
     std::nullopt,
     "TEST_TOTAL_SHARDS is `three`, should be a number greater than 0."},
    {{{"TEST_TOTAL_SHARDS", "3"}, {"TEST_SHARD_INDEX", "3"}},
     std::nullopt,
     "TEST_SHARD_INDEX is `3`, should be a number below TEST_TOTAL_SHARDS (3)."},
    {{{"TEST_TOTAL_SHARDS", "3"}, {"TEST_SHARD_INDEX", "-1"}},
     std::nullopt,
     "TEST_SHARD_INDEX is `-1`, should be a number below TEST_TOTAL_SHARDS (3)."},
    {{{"GTEST_TOTAL_SHARDS", "2"}, {"GTEST_SHARD_INDEX", ""}},
     std::nullopt,
     "GTEST_SHARD_INDEX is ``, should be a number below GTEST_TOTAL_SHARDS (2)."},
};

TEST(ShardSetting, GoodValuesGiveTheShardAndBadOnesTheirMessage) {
    for (const SettingCase& c : setting_cases) {
        const harness::ShardSetting setting = shard_setting(FakeEnvironment(c.variables));
        std::string context;
        for (const auto& [name, value] : c.variables) {
            context += name + "=" + value + " ";
        }
        EXPECT_EQ(setting.shard, c.shard) << context;
        EXPECT_EQ(setting.error, c.error) << context;
    }
}

TEST(ShardSetting, ABadValueIsAFailureOfTheMainThread) {
    const harness::OptionStageResult result =
        option_tests::parse({}, {{"TEST_TOTAL_SHARDS", "0"}, {"TEST_SHARD_INDEX", "0"}});
    EXPECT_EQ(result, harness::OptionStageResult(harness::MainThreadFailure{
                          "TEST_TOTAL_SHARDS is `0`, should be a number greater than 0."}));
}

void no_body() {}

TEST(ShardSelection, ThreeShardsTogetherSelectEveryTestOnce) {
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) {
        names.push_back("group_" + std::to_string(i % 7) + "::test_" + std::to_string(i));
    }
    std::vector<harness::TestRecord> registry;
    for (const std::string& name : names) {
        registry.push_back({.name = name, .test_fn = no_body});
    }
    std::map<std::string, int> times_selected;
    std::size_t smallest = registry.size();
    for (std::uint64_t index = 0; index < 3; ++index) {
        harness::RunConfig config;
        config.shard = Shard{index, 3};
        const std::vector<harness::TestRecord> selection = harness::select_tests(config, registry);
        smallest = std::min(smallest, selection.size());
        for (const harness::TestRecord& record : selection) {
            ++times_selected[std::string(record.name)];
            EXPECT_EQ(shard_of(record.name, 3), index) << record.name;
        }
    }
    EXPECT_EQ(times_selected.size(), names.size());
    for (const auto& [name, times] : times_selected) {
        EXPECT_EQ(times, 1) << name;
    }
    // Each shard gets its part: none is left empty by a hash that lumps names together.
    EXPECT_GT(smallest, 40u);
}

}  // namespace
