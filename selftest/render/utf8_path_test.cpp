// The UTF-8 paths by name and availability, and the portable layer's gathering of lane bits that
// processors without a byte-mask instruction use.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string_view>

#include "support/utf8_path.hpp"
#include "utf8_lanes_portable16.hpp"

namespace {

TEST(Utf8Path, EachPathIsNamedAsItsEnumerator) {
    const std::array<std::string_view, 3> names = {"portable16", "avx2", "avx512"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(harness::utf8_path_name(harness::all_utf8_paths[i]), names[i]);
    }
}

TEST(Utf8Path, TheFastestPathIsTheWidestThisProcessorRuns) {
    const harness::Utf8Path fastest = harness::fastest_utf8_path();
    EXPECT_TRUE(harness::utf8_path_available(harness::Utf8Path::portable16));
    EXPECT_TRUE(harness::utf8_path_available(fastest));
    for (const harness::Utf8Path path : harness::all_utf8_paths) {
        if (static_cast<int>(path) > static_cast<int>(fastest)) {
            EXPECT_FALSE(harness::utf8_path_available(path)) << harness::utf8_path_name(path);
        }
    }
}

// The multiplication that gathers the lanes' high bits gives what a byte-by-byte loop gives, and
// what the layer's own gathering gives on this processor.
TEST(Utf8Path, PortableLanesGatherTheirHighBits) {
    using harness::utf8_engine::Portable16Lanes;
    std::mt19937_64 random(7);
    for (int round = 0; round < 1000; ++round) {
        unsigned char lanes[16];
        std::uint64_t expected = 0;
        for (std::size_t i = 0; i < 16; ++i) {
            lanes[i] = static_cast<unsigned char>(random() >> 56);
            expected |= static_cast<std::uint64_t>(lanes[i] >> 7) << i;
        }
        EXPECT_EQ(harness::utf8_engine::gathered_high_bits(lanes), expected);
        EXPECT_EQ(Portable16Lanes::high_bits(Portable16Lanes::load(lanes)), expected);
    }
}

}  // namespace
