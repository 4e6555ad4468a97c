// The reader on cut and damaged documents: it must fail cleanly, never read past the end, and
// place an error found at the end of the input at the end's position.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "json/reader.hpp"
#include "support/render.hpp"

namespace {

const std::string sample = R"({"findings": [{"path": "src/a\nb.rs", "line": 12, "ratio": -1.5e-3},
  {"path": "caf\u00e9 \uD83D\uDE00 é", "ok": true, "none": null, "no": false}],
 "deep": [[[{"k": [0, -0, 18446744073709551616, 1E+2]}]]], "empty": {}, "list": []})";

// Line and column of the end of the input.
std::pair<std::size_t, std::size_t> end_position(std::string_view document) {
    const auto feeds = static_cast<std::size_t>(std::count(document.begin(), document.end(), '\n'));
    const auto last_feed = document.rfind('\n');
    const std::size_t column =
        last_feed == std::string_view::npos ? document.size() : document.size() - last_feed - 1;
    return {1 + feeds, column};
}

TEST(ReaderRobustness, EveryCutDocumentFailsAtItsEnd) {
    ASSERT_TRUE(json::parse(sample).has_value());
    for (std::size_t length = 0; length < sample.size(); ++length) {
        const std::string cut = sample.substr(0, length);
        const auto result = json::parse(cut);
        ASSERT_FALSE(result.has_value()) << cut;
        const auto [line, column] = end_position(cut);
        EXPECT_EQ(result.error().line(), line) << harness::format_message("{}", result.error());
        EXPECT_EQ(result.error().column(), column) << harness::format_message("{}", result.error());
    }
}

// Damaged copies, each in a buffer of its exact size so that a read past the end is caught by
// the address sanitizer builds.
TEST(ReaderRobustness, DamagedDocumentsFailWithAPositionInsideTheInput) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> place(0, sample.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20000; ++round) {
        std::string damaged = sample;
        for (int edits = 1 + round % 3; edits > 0; --edits) {
            damaged[place(random)] = static_cast<char>(byte(random));
        }
        damaged.resize(place(random) + 1);
        const auto exact = std::make_unique<char[]>(damaged.size());
        std::copy(damaged.begin(), damaged.end(), exact.get());
        const auto result = json::parse(std::string_view(exact.get(), damaged.size()));
        if (!result.has_value()) {
            const auto [last_line, last_column] = end_position(damaged);
            EXPECT_GE(result.error().line(), 1u);
            EXPECT_LE(result.error().line(), last_line);
            if (result.error().line() == last_line) {
                EXPECT_LE(result.error().column(), last_column);
            }
        }
    }
}

}  // namespace
