/*
 * Checks SipHasher against known results for two choices of round counts, then checks that the
 * hash depends on the bytes written and not on how the writes are divided.
 */
#include "run/sip_hasher.hpp"

#include <gtest/gtest.h>

#include <string>

namespace harness {
namespace {

std::string bytes_up_to(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        bytes += static_cast<char>(i);
    }
    return bytes;
}

TEST(SipHasher, TwoFourRoundsMatchThePublishedVector) {
    // Key 00..0f, message 00..0e.
    SipHasher hasher(2, 4, 0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL);
    hasher.write(bytes_up_to(15));
    EXPECT_EQ(hasher.finish(), 0xa129ca6149be45e5ULL);
}

TEST(SipHasher, OneThreeRoundsWithZeroKeys) {
    // Values from an independent implementation of the same rounds.
    SipHasher empty(1, 3, 0, 0);
    EXPECT_EQ(empty.finish(), 0xd1fba762150c532cULL);
    SipHasher text(1, 3, 0, 0);
    text.write("hello world");
    EXPECT_EQ(text.finish(), 0xb1b1f2e707e4ac8aULL);
}

TEST(SipHasher, PiecesHashLikeTheWhole) {
    SipHasher whole(1, 3, 0, 0);
    whole.write("hello world");
    // The pieces are 3, 1 and 7 bytes long, so the last one crosses the first 8-byte word of the
    // message.
    SipHasher pieces(1, 3, 0, 0);
    pieces.write("hel");
    pieces.write_byte('l');
    pieces.write("o world");
    EXPECT_EQ(pieces.finish(), whole.finish());

    // An integer is hashed as its eight bytes, lowest first: 0x0807060504030201 equals the bytes
    // 01 to 08.
    SipHasher number(1, 3, 0, 0);
    number.write_u64(0x0807060504030201ULL);
    SipHasher number_bytes(1, 3, 0, 0);
    number_bytes.write(std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    EXPECT_EQ(number.finish(), number_bytes.finish());
}

}  // namespace
}  // namespace harness
