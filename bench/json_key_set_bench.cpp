// The JSON reader on one object of many distinct keys: key sets that a weak key hash puts in few
// slots, side by side with random keys of the same length and alphabet, in one process, in
// turns, best of several rounds. Prints the time of each and the ratio adversarial / random
// (1.0 is no cost for the shape of the keys).
//
//     json_key_set_bench [--rounds N]
//
// The key sets:
// - 24-byte keys that share their first and last eight bytes and differ in the eight between,
//   as generated names with a common prefix and suffix do;
// - 16-byte keys whose first word and last word, rotated by 29 bits, have the same exclusive or:
//   one hash value for all of them under a hash of a key's length and its first and last eight
//   bytes mixed that way.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "json/reader.hpp"
#include "side_by_side.hpp"

namespace {

// "shared__" + the number in eight letters 'a' to 'p' + "__suffix".
std::string shared_ends_key(std::uint32_t number) {
    std::string key = "shared__";
    for (int digit = 7; digit >= 0; --digit) {
        key += static_cast<char>('a' + ((number >> (4 * digit)) & 0xF));
    }
    return key + "__suffix";
}

std::string random_letters_key(std::size_t length, std::mt19937_64& random) {
    std::string key(length, ' ');
    for (char& c : key) {
        c = static_cast<char>('a' + random() % 26);
    }
    return key;
}

// Bytes of the form 010x_xxxx with bit 4 clear: '@' to 'O' and '`' to 'o'. Bits 0, 3 and 5 of a
// byte of the last word land, rotated left by 29, on bits 5, 0 and 2 of another byte of the first
// word; flipping both keeps the exclusive or, and every byte inside the alphabet.
constexpr std::uint64_t alphabet_base = 0x4040404040404040;

// The 24 pairs of bits (one in the last word, one in the first) flipped together.
struct BitPair {
    int last_bit;
    int first_bit;
};

std::string colliding_key(std::uint32_t number) {
    static const auto pairs = [] {
        std::vector<BitPair> made;
        for (int byte = 0; byte < 8; ++byte) {
            for (const int bit : {0, 3, 5}) {
                const int last_bit = 8 * byte + bit;
                made.push_back({last_bit, (last_bit + 29) % 64});
            }
        }
        return made;
    }();
    std::uint64_t first = alphabet_base;
    std::uint64_t last = alphabet_base;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (((number >> i) & 1) != 0) {
            last ^= std::uint64_t{1} << pairs[i].last_bit;
            first ^= std::uint64_t{1} << pairs[i].first_bit;
        }
    }
    char bytes[16];
    std::memcpy(bytes, &first, 8);
    std::memcpy(bytes + 8, &last, 8);
    return std::string(bytes, 16);
}

std::string random_alphabet_key(std::mt19937_64& random) {
    std::string key(16, ' ');
    for (char& c : key) {
        const auto bits = static_cast<unsigned>(random());
        c = static_cast<char>(0x40 | (bits & 0x0F) | (bits & 0x20));
    }
    return key;
}

// One object of `count` members whose keys `key` makes from the numbers 0 to count - 1, in an
// order of `random`'s choosing, so that every set needs the same sorting of its members.
std::string object_of(std::size_t count, const std::function<std::string(std::uint32_t)>& key,
                      std::mt19937_64& random) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back(key(static_cast<std::uint32_t>(i)));
    }
    std::shuffle(keys.begin(), keys.end(), random);
    std::string document = "{";
    for (std::size_t i = 0; i < count; ++i) {
        document += i == 0 ? "\"" : ",\"";
        document += keys[i];
        document += "\":" + std::to_string(i);
    }
    return document + "}";
}

void compare(const char* kind, std::size_t count, const std::string& adversarial,
             const std::string& random, int rounds) {
    const auto read = [](const std::string& document) {
        return [&document] {
            auto value = json::parse(document);
            if (!value.has_value()) {
                std::fprintf(stderr, "json_key_set_bench: the reader refused a document\n");
                std::exit(1);
            }
            bench::keep(value);
        };
    };
    const bench::BestTimes best =
        bench::best_of_interleaved<bench::ThreadCpuClock>(rounds, read(adversarial), read(random));
    std::printf("%-44s %6zu keys: %9.2f ms vs %8.2f ms random  ratio %6.2f\n", kind, count,
                best.ours_seconds * 1e3, best.peer_seconds * 1e3,
                best.ours_seconds / best.peer_seconds);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 9;
    if (argc == 3 && std::string_view(argv[1]) == "--rounds") {
        rounds = std::atoi(argv[2]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: json_key_set_bench [--rounds N]\n");
        return 2;
    }
    std::mt19937_64 random(20261216);
    for (const std::size_t count : {4096, 16384, 65536}) {
        compare("24-byte keys sharing prefix and suffix", count,
                object_of(count, shared_ends_key, random),
                object_of(
                    count, [&](std::uint32_t) { return random_letters_key(24, random); }, random),
                rounds);
        compare("16-byte keys of one first^rotl(last,29)", count,
                object_of(count, colliding_key, random),
                object_of(
                    count, [&](std::uint32_t) { return random_alphabet_key(random); }, random),
                rounds);
    }
}
