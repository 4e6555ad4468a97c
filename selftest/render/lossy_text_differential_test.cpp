// lossy_text and is_valid_utf8 along each path this processor runs, against a reference decoder
// written for clarity, one sequence at a time, on random and on structured inputs: ill-formed
// places at every offset within and across the paths' blocks, long ASCII runs, truncated sequences
// at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/lossy_text.hpp"
#include "support/utf8.hpp"
#include "support/utf8_path.hpp"

namespace {

// The length of the well-formed sequence at `at`, or 0 when the place is ill-formed; `subpart`
// receives the length of the maximal subpart there.
std::size_t reference_sequence(const std::string& bytes, std::size_t at, std::size_t& subpart) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned lead = byte(at);
    subpart = 1;
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= bytes.size() || byte(at + i) < low || byte(at + i) > high) {
            return 0;
        }
        subpart = i + 1;
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

std::string reference_lossy_text(const std::string& bytes) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t subpart = 0;
        if (const std::size_t length = reference_sequence(bytes, at, subpart); length > 0) {
            text.append(bytes, at, length);
            at += length;
        } else {
            text += "\xEF\xBF\xBD";
            at += subpart;
        }
    }
    return text;
}

// Well-formed text of about `size` bytes: runs of ASCII, some long enough to be skipped whole,
// between words of two-, three- and four-byte sequences.
std::string well_formed_text(std::mt19937_64& random, std::size_t size) {
    std::string text;
    while (text.size() < size) {
        text.append(random() % 2 == 0 ? random() % 8 : random() % 400, 'a');
        for (std::size_t count = 1 + random() % 8; count > 0; --count) {
            const char32_t first[] = {0x80, 0x800, 0x10000};
            const char32_t span[] = {0x780, 0xD000, 0x100000};
            const std::size_t kind = random() % 3;
            harness::append_utf8(text, first[kind] + static_cast<char32_t>(random() % span[kind]));
        }
    }
    return text;
}

class LossyTextDifferential : public testing::TestWithParam<harness::Utf8Path> {
  protected:
    void SetUp() override {
        if (!harness::utf8_path_available(GetParam())) {
            GTEST_SKIP() << "this processor does not run the "
                         << harness::utf8_path_name(GetParam()) << " path";
        }
    }

    void expect_same_as_reference(const std::string& bytes) const {
        const std::string expected = reference_lossy_text(bytes);
        ASSERT_EQ(harness::lossy_text(bytes, GetParam()), expected)
            << testing::PrintToString(bytes);
        ASSERT_EQ(harness::is_valid_utf8(bytes, GetParam()), expected == bytes)
            << testing::PrintToString(bytes);
    }
};

INSTANTIATE_TEST_SUITE_P(Paths, LossyTextDifferential, testing::ValuesIn(harness::all_utf8_paths),
                         [](const testing::TestParamInfo<harness::Utf8Path>& info) {
                             return std::string(harness::utf8_path_name(info.param));
                         });

TEST_P(LossyTextDifferential, RandomBytes) {
    std::mt19937_64 random(1);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes(random() % 200, '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random() >> 56);
        }
        expect_same_as_reference(bytes);
    }
}

// Pieces that make every kind of place: each sequence length, the limits of the lead and second
// byte ranges, truncated and overlong sequences, surrogates, stray continuation bytes, and ASCII
// runs long enough to be skipped a block at a time.
TEST_P(LossyTextDifferential, StructuredPieces) {
    const std::vector<std::string> pieces = {
        "a",
        "\n",
        std::string(1, '\0'),
        "\x7F",
        std::string(70, 'x'),
        "\xC2\x80",
        "\xDF\xBF",
        "\xE0\xA0\x80",
        "\xED\x9F\xBF",
        "\xEE\x80\x80",
        "\xEF\xBF\xBD",
        "\xF0\x90\x80\x80",
        "\xF4\x8F\xBF\xBF",
        "\xF3\xBF\xBF\xBF",
        "\x80",
        "\xBF",
        "\xC0\xAF",
        "\xC1\xBF",
        "\xC2",
        "\xE0\x80\x80",
        "\xE0\xA0",
        "\xED\xA0\x80",
        "\xF0\x80\x80\x80",
        "\xF0\x90\x80",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "\xFF",
        "\xFE",
        "\xE2\x82\x41",
        "\xF0\x9F\x98",
    };
    std::mt19937_64 random(2);
    for (int round = 0; round < 20000; ++round) {
        // Each input starts with 0 to 69 ASCII bytes, so that every piece falls at every offset
        // within a block of either path and across the boundary between two.
        std::string bytes(random() % 70, 'p');
        for (std::size_t count = random() % 12; count > 0; --count) {
            bytes += pieces[random() % pieces.size()];
        }
        expect_same_as_reference(bytes);
    }
}

// Long inputs, mostly well-formed with an ill-formed place here and there: the well-formed runs
// between them are copied whole.
TEST_P(LossyTextDifferential, LongTextWithSparseErrors) {
    std::mt19937_64 random(3);
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        while (bytes.size() < 5000) {
            const auto choice = random() % 100;
            if (choice < 60) {
                bytes += static_cast<char>('a' + random() % 26);
            } else if (choice < 95) {
                harness::append_utf8(bytes, static_cast<char32_t>(0x80 + random() % 0xD700));
            } else if (choice < 99) {
                harness::append_utf8(bytes, static_cast<char32_t>(0x10000 + random() % 0xFFFFF));
            } else {
                bytes += static_cast<char>(0x80 + random() % 0x80);
            }
        }
        expect_same_as_reference(bytes);
    }
}

// Long random inputs, nearly every block rewritten, so that the rewritten text reaches the result
// in many pieces.
TEST_P(LossyTextDifferential, LongRandomBytes) {
    std::mt19937_64 random(4);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(10000 + random() % 64, '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random() >> 56);
        }
        expect_same_as_reference(bytes);
    }
}

// Well-formed text with one ill-formed place, often after more well-formed text than the check
// passes in one piece, and before runs of ASCII skipped in strides. The place begins within two
// bytes of a multiple of 64, so that it often straddles the paths' blocks and the check's pieces.
TEST_P(LossyTextDifferential, OneIllFormedPlaceInLongText) {
    const std::vector<std::string> places = {"\x80",     "\xC1\xBF",     "\xC2",     "\xE0\x80\x80",
                                             "\xED\xA0", "\xF0\x9F\x98", "\xF4\x90", "\xFF"};
    std::mt19937_64 random(5);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = well_formed_text(random, 1000 + random() % 6000);
        const std::size_t near = random() % (bytes.size() / 64) * 64 + 64 - random() % 3;
        bytes.insert(std::min(near + random() % 3, bytes.size()), places[random() % places.size()]);
        expect_same_as_reference(bytes);
    }
}

// Text that is well-formed but for one place for more than the first 64 KiB, from which the lossy
// text's room is estimated, and random bytes after that: the text outgrows the room taken.
TEST_P(LossyTextDifferential, IllFormedPlacesBeyondTheSizedStart) {
    std::mt19937_64 random(6);
    for (int round = 0; round < 4; ++round) {
        std::string bytes = well_formed_text(random, 70000 + random() % 1000);
        bytes[random() % 200] = '\xFF';
        for (std::size_t count = 100000; count > 0; --count) {
            bytes += static_cast<char>(random() >> 56);
        }
        expect_same_as_reference(bytes);
    }
}

}  // namespace
