// Lossy UTF-8 decoding against copying the same bytes with memcpy, side by side: valid ASCII text,
// valid multilingual text and uniformly random bytes, each at a size that stays in the processor's
// caches and at one that copying reads from and writes to the shared cache and memory.
// Each path this processor runs is measured in turn, each against memcpy side by side. Prints each
// speed and the ratio of ours to memcpy's (1.0 is as fast as memcpy). Both run on one thread and
// are timed by its processor time, which a busy machine disturbs least.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "side_by_side.hpp"
#include "support/lossy_text.hpp"
#include "support/utf8.hpp"
#include "support/utf8_path.hpp"

namespace {

// Lines of lower-case words and punctuation, as a test's printed output might be.
std::string ascii_text(std::size_t size, std::mt19937_64& random) {
    std::string text;
    std::size_t line = 0;
    while (text.size() < size) {
        const std::size_t word = 2 + random() % 9;
        for (std::size_t i = 0; i < word; ++i) {
            text += static_cast<char>('a' + random() % 26);
        }
        line += word + 1;
        text += line > 72 ? '\n' : (random() % 8 == 0 ? ',' : ' ');
        line = line > 72 ? 0 : line;
    }
    text.resize(size);
    return text;
}

// Words of one script each, separated by spaces and line feeds: Latin with accents, Greek,
// Cyrillic, Devanagari, CJK ideographs, emoji and plain ASCII, so every sequence length occurs.
std::string multilingual_text(std::size_t size, std::mt19937_64& random) {
    struct Script {
        char32_t first;
        char32_t count;
    };
    const Script scripts[] = {{0x00E0, 0x1F},   {0x03B1, 0x18},  {0x0430, 0x20}, {0x0915, 0x25},
                              {0x4E00, 0x5000}, {0x1F600, 0x50}, {U'a', 26}};
    std::string text;
    while (text.size() < size) {
        const Script& script = scripts[random() % std::size(scripts)];
        const std::size_t word = 2 + random() % 7;
        for (std::size_t i = 0; i < word; ++i) {
            harness::append_utf8(text,
                                 script.first + static_cast<char32_t>(random() % script.count));
        }
        text += random() % 10 == 0 ? '\n' : ' ';
    }
    // Cut back to the last whole line so that the text stays well-formed.
    text.resize(text.rfind('\n', size) + 1);
    return text;
}

std::string random_bytes(std::size_t size, std::mt19937_64& random) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() >> 56);
    }
    return bytes;
}

// How many calls make one timing last about half a millisecond: long enough for the clock, short
// enough that some timings run without being interrupted on a busy machine.
template <typename Call>
int calls_per_timing(Call call) {
    const double once = bench::seconds_of<bench::ThreadCpuClock>(call);
    return static_cast<int>(std::clamp(0.5e-3 / once, 1.0, 1e6));
}

void compare(const char* kind, const std::string& input, int rounds, harness::Utf8Path path) {
    std::vector<char> copy(input.size());
    const auto ours = [&] {
        bench::keep(input.data());
        const std::string text = harness::lossy_text(input, path);
        bench::keep(text.data());
    };
    const auto peer = [&] {
        bench::keep(input.data());
        std::memcpy(copy.data(), input.data(), input.size());
        bench::keep(copy.data());
    };
    const int ours_calls = calls_per_timing(ours);
    const int peer_calls = calls_per_timing(peer);
    const bench::BestTimes best = bench::best_of_interleaved<bench::ThreadCpuClock>(
        rounds,
        [&] {
            for (int i = 0; i < ours_calls; ++i) {
                ours();
            }
        },
        [&] {
            for (int i = 0; i < peer_calls; ++i) {
                peer();
            }
        });
    const double ours_seconds = best.ours_seconds / ours_calls;
    const double peer_seconds = best.peer_seconds / peer_calls;
    const auto size = static_cast<double>(input.size());
    std::printf(
        "lossy_text vs memcpy, %-9s %-19s %6.0f KiB: %6.2f GB/s vs %6.2f GB/s  ratio %.3f\n",
        std::string(harness::utf8_path_name(path)).c_str(), kind, size / 1024,
        size / ours_seconds / 1e9, size / peer_seconds / 1e9, peer_seconds / ours_seconds);
}

}  // namespace

int main() {
    std::mt19937_64 random(20261216);
    // In the processor's own caches, and beyond them; fewer rounds where one call takes long.
    const std::pair<std::size_t, int> sizes[] = {{std::size_t{64} << 10, 41},
                                                 {std::size_t{16} << 20, 15}};
    for (const auto& [size, rounds] : sizes) {
        const std::pair<const char*, std::string> inputs[] = {
            {"valid ASCII,", ascii_text(size, random)},
            {"valid multilingual,", multilingual_text(size, random)},
            {"random bytes,", random_bytes(size, random)}};
        for (const auto& [kind, input] : inputs) {
            for (const harness::Utf8Path path : harness::all_utf8_paths) {
                if (harness::utf8_path_available(path)) {
                    compare(kind, input, rounds, path);
                }
            }
        }
    }
}
