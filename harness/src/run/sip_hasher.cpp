/*
 * Gathers bytes in a tail word and, at every eighth byte, compresses that word into a four-word
 * state; finishing mixes in the leftover bytes and the length.
 */
#include "run/sip_hasher.hpp"

#include <bit>

namespace harness {

SipHasher::SipHasher(int compression_rounds, int finalization_rounds, std::uint64_t key0,
                     std::uint64_t key1)
    : compression_rounds_(compression_rounds),
      finalization_rounds_(finalization_rounds),
      v_{key0 ^ 0x736f6d6570736575ULL, key1 ^ 0x646f72616e646f6dULL, key0 ^ 0x6c7967656e657261ULL,
         key1 ^ 0x7465646279746573ULL} {}

void SipHasher::round(std::uint64_t (&v)[4]) const {
    v[0] += v[1];
    v[1] = std::rotl(v[1], 13);
    v[1] ^= v[0];
    v[0] = std::rotl(v[0], 32);
    v[2] += v[3];
    v[3] = std::rotl(v[3], 16);
    v[3] ^= v[2];
    v[0] += v[3];
    v[3] = std::rotl(v[3], 21);
    v[3] ^= v[0];
    v[2] += v[1];
    v[1] = std::rotl(v[1], 17);
    v[1] ^= v[2];
    v[2] = std::rotl(v[2], 32);
}

void SipHasher::compress(std::uint64_t word) {
    v_[3] ^= word;
    for (int i = 0; i < compression_rounds_; ++i) {
        round(v_);
    }
    v_[0] ^= word;
}

void SipHasher::write_byte(unsigned char byte) {
    // With two bytes held, the next goes to bits 16 to 23. This only sets bits, so the tail must
    // be zero above the bytes held.
    tail_ |= std::uint64_t{byte} << (8 * tail_length_);
    ++length_;
    if (++tail_length_ == 8) {
        compress(tail_);
        tail_ = 0;
        tail_length_ = 0;
    }
}

void SipHasher::write(std::string_view bytes) {
    for (char byte : bytes) {
        write_byte(static_cast<unsigned char>(byte));
    }
}

void SipHasher::write_u64(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        write_byte(static_cast<unsigned char>(value >> (8 * i)));
    }
}

std::uint64_t SipHasher::finish() const {
    // Working on a copy leaves the hasher unchanged, so more bytes can still be written
    // afterwards.
    std::uint64_t v[4] = {v_[0], v_[1], v_[2], v_[3]};
    // At most seven bytes wait in the tail, which leaves the top byte free for the length modulo
    // 256: after 9 bytes it holds 9, above one tail byte.
    std::uint64_t last = (length_ << 56) | tail_;
    v[3] ^= last;
    for (int i = 0; i < compression_rounds_; ++i) {
        round(v);
    }
    v[0] ^= last;
    v[2] ^= 0xff;
    for (int i = 0; i < finalization_rounds_; ++i) {
        round(v);
    }
    return v[0] ^ v[1] ^ v[2] ^ v[3];
}

}  // namespace harness
