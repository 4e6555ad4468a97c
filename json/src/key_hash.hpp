// The keyed hash of a document's keys: SipHash-1-3 (one compression round per eight bytes, three
// finalisation rounds) over every byte of the key, under a 128-bit key chosen at random once per
// process.
//
// Why crafted keys cannot collide cheaply: SipHash is a pseudorandom function of its input under a
// secret key. A document's author sees neither the key nor any hash value, so keys that share a
// hash or a slot can only be found by chance, as with random keys; and since every byte goes
// through the rounds, no part of a key is left out for such keys to differ in. No way is known to
// find collisions of the reduced-round variant without its key; it keeps a smaller margin than
// SipHash-2-4 against an attacker who sees its output, which a document's author never does, and
// costs about half as much.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace json {

struct HashKey {
    std::uint64_t low;
    std::uint64_t high;
};

// A key drawn from std::random_device on first use, the same for the rest of the process.
const HashKey& process_hash_key();

class KeyHash {
  public:
    explicit KeyHash(HashKey key) : key_(key) {}

    [[gnu::always_inline]] inline std::uint64_t operator()(std::string_view bytes) const {
        const char* at = bytes.data();
        const std::size_t length = bytes.size();
        State state{key_.low ^ 0x736f6d6570736575, key_.high ^ 0x646f72616e646f6d,
                    key_.low ^ 0x6c7967656e657261, key_.high ^ 0x7465646279746573};
        const char* const whole_words_end = at + (length & ~std::size_t{7});
        for (; at != whole_words_end; at += 8) {
            state.compress(load_little_endian(at));
        }
        state.compress(std::uint64_t{length} << 56 | tail_of(bytes));
        state.v2 ^= 0xff;
        state.round();
        state.round();
        state.round();
        return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
    }

  private:
    struct State {
        std::uint64_t v0;
        std::uint64_t v1;
        std::uint64_t v2;
        std::uint64_t v3;

        void round() {
            v0 += v1;
            v1 = std::rotl(v1, 13);
            v1 ^= v0;
            v0 = std::rotl(v0, 32);
            v2 += v3;
            v3 = std::rotl(v3, 16);
            v3 ^= v2;
            v0 += v3;
            v3 = std::rotl(v3, 21);
            v3 ^= v0;
            v2 += v1;
            v1 = std::rotl(v1, 17);
            v1 ^= v2;
            v2 = std::rotl(v2, 32);
        }

        void compress(std::uint64_t word) {
            v3 ^= word;
            round();
            v0 ^= word;
        }
    };

    // The word of `sizeof(Word)` bytes at `at`, the first byte least significant.
    template <class Word = std::uint64_t>
    static Word load_little_endian(const char* at) {
        Word word;
        std::memcpy(&word, at, sizeof word);
        if constexpr (std::endian::native == std::endian::big) {
            if constexpr (sizeof word == 8) {
                word = __builtin_bswap64(word);
            } else {
                word = __builtin_bswap32(word);
            }
        }
        return word;
    }

    // The last `length % 8` bytes, the first least significant, read in at most two loads that
    // stay inside the key: the last word shifted down when the key has one, else two overlapping
    // halves or three single bytes.
    static std::uint64_t tail_of(std::string_view bytes) {
        const char* const data = bytes.data();
        const std::size_t length = bytes.size();
        const std::size_t tail = length & 7;
        if (tail == 0) {
            return 0;
        }
        if (length >= 8) {
            return load_little_endian(data + length - 8) >> (64 - 8 * tail);
        }
        if (length >= 4) {
            return load_little_endian<std::uint32_t>(data) |
                   std::uint64_t{load_little_endian<std::uint32_t>(data + length - 4)}
                       << (8 * (length - 4));
        }
        const auto byte = [data](std::size_t at) {
            return std::uint64_t{static_cast<unsigned char>(data[at])} << (8 * at);
        };
        return byte(0) | byte(length / 2) | byte(length - 1);
    }

    HashKey key_;
};

}  // namespace json
