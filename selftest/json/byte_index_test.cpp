// The byte index along each vector path this processor runs, against a byte-by-byte model: its
// marks (text ends, and every byte past the end up to a whole block past it) and its verdict on
// UTF-8, on texts of every length around the block and vector sizes, with multi-byte sequences,
// broken ones and sequences cut by the end or by a block boundary.
#include "byte_index.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "support/render.hpp"
#include "support/utf8.hpp"

namespace {

using namespace std::string_view_literals;

bool ends_plain_run(unsigned char byte) {
    return byte == '"' || byte == '\\' || byte < 0x20;
}

void expect_marks_of_model(std::string_view bytes, harness::Utf8Path path) {
    json::ByteIndex index;
    const bool valid = index.mark(bytes, path);
    EXPECT_EQ(valid, harness::is_valid_utf8(bytes))
        << harness::utf8_path_name(path) << ": " << harness::debug_text(bytes);
    const std::size_t blocks = bytes.size() / json::byte_index::block_size + 2;
    for (std::size_t block = 0; block < blocks; ++block) {
        std::uint64_t expected = 0;
        for (std::size_t bit = 0; bit < json::byte_index::block_size; ++bit) {
            const std::size_t at = block * json::byte_index::block_size + bit;
            if (at >= bytes.size() || ends_plain_run(static_cast<unsigned char>(bytes[at]))) {
                expected |= std::uint64_t{1} << bit;
            }
        }
        ASSERT_EQ(index.blocks()[block], expected) << harness::utf8_path_name(path) << ", block "
                                                   << block << ": " << harness::debug_text(bytes);
    }
}

// Pieces that documents are made of, multi-byte and broken UTF-8 among them.
constexpr std::string_view pieces[] = {
    "a",
    " ",
    "\"",
    "\\",
    "\n",
    "\x01",
    "\x1f",
    "\x7f",
    "{\"key\": [1, 2.5e3]}",
    "\xC3\xA9",
    "\xE2\x82\xAC",
    "\xF0\x9F\x98\x80",
    "\xEF\xBF\xBD",
    "\x80",
    "\xC0\xAF",
    "\xE0\x80\x80",
    "\xED\xA0\x80",
    "\xF4\x90\x80\x80",
    "\xE2\x82",
    "\xF5",
};

class ByteIndexPaths : public testing::TestWithParam<harness::Utf8Path> {
  protected:
    void SetUp() override {
        if (!harness::utf8_path_available(GetParam())) {
            GTEST_SKIP() << "this processor does not run " << harness::utf8_path_name(GetParam());
        }
    }
};

TEST_P(ByteIndexPaths, MarksAsTheModelAtEveryLength) {
    std::string bytes;
    for (std::size_t length = 0; length <= 3 * json::byte_index::block_size + 1; ++length) {
        expect_marks_of_model(bytes, GetParam());
        bytes += "x\"y\\z\x02 "[length % 8];
    }
}

TEST_P(ByteIndexPaths, MarksAsTheModelOnGeneratedTexts) {
    std::mt19937_64 random(20270104);
    for (int round = 0; round < 3000 && !HasFailure(); ++round) {
        std::string bytes;
        const std::size_t count = random() % 60;
        for (std::size_t i = 0; i < count; ++i) {
            // Broken pieces are rarer, so that many texts are valid throughout.
            const std::size_t choice = random() % 100;
            const std::size_t piece = choice < 95 ? choice % 13 : 13 + choice % 7;
            bytes += pieces[piece];
        }
        expect_marks_of_model(bytes, GetParam());
    }
}

// A sequence cut by the end, or lying across a block boundary or a vector boundary within one.
TEST_P(ByteIndexPaths, JudgesSequencesAtBoundaries) {
    for (const std::string_view sequence : {"\xC3\xA9"sv, "\xE2\x82\xAC"sv, "\xF0\x9F\x98\x80"sv}) {
        for (std::size_t before = 0; before < 2 * json::byte_index::block_size; ++before) {
            const std::string lead(before, 'a');
            expect_marks_of_model(lead + std::string(sequence), GetParam());
            expect_marks_of_model(lead + std::string(sequence.substr(0, 1)), GetParam());
            expect_marks_of_model(lead + std::string(sequence) + "\"", GetParam());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachPath, ByteIndexPaths, testing::ValuesIn(harness::all_utf8_paths),
                         [](const testing::TestParamInfo<harness::Utf8Path>& info) {
                             return std::string(harness::utf8_path_name(info.param));
                         });

}  // namespace
