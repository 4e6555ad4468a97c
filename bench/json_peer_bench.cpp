// The JSON reader side by side with RapidJSON (default flags) and simdjson (DOM) in one process.
// For each document the three readers take turns, round after round, and each keeps its best
// time; ours is a `json::Reader` and simdjson's a parser object, each used for every round, as
// both are meant for reading many documents. The program prints the throughput of each, the
// ratios ours / peer, and the heap bytes a parsed document keeps per input byte for ours (a tree
// from `json::parse`, which owns exactly its tree) and for RapidJSON.
//
//     json_peer_bench [--rounds N] FILE...
#include <malloc.h>
#include <rapidjson/document.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "json/reader.hpp"

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "json_peer_bench: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    return {std::istreambuf_iterator<char>(in), {}};
}

[[noreturn]] void refused(const char* reader, const std::string& path) {
    std::fprintf(stderr, "json_peer_bench: %s does not accept %s\n", reader, path.c_str());
    std::exit(1);
}

// The heap bytes in use, mapped blocks included.
std::size_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Runs `parse` (which returns what it made) under the clock; what it made is destroyed after.
template <class Parse>
double seconds_of(Parse&& parse) {
    const auto start = std::chrono::steady_clock::now();
    [[maybe_unused]] const auto made = parse();
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(stop - start).count();
}

struct Figures {
    double ours = std::numeric_limits<double>::infinity();
    double rapidjson = std::numeric_limits<double>::infinity();
    double simdjson = std::numeric_limits<double>::infinity();
    std::size_t ours_bytes = 0;
    std::size_t rapidjson_bytes = 0;
};

Figures measure(const std::string& path, int rounds) {
    const std::string document = read_file(path);
    const simdjson::padded_string padded(document);
    simdjson::dom::parser simd_parser;
    Figures best;

    json::Reader reader;
    const auto ours = [&] {
        auto result = reader.read(document);
        if (!result.has_value()) {
            refused("the JSON reader", path);
        }
        return result;
    };
    const auto rapid = [&] {
        auto made = std::make_unique<rapidjson::Document>();
        made->Parse(document.data(), document.size());
        if (made->HasParseError()) {
            refused("RapidJSON", path);
        }
        return made;
    };
    const auto simd = [&] {
        simdjson::dom::element root;
        if (simd_parser.parse(padded).get(root) != simdjson::SUCCESS) {
            refused("simdjson", path);
        }
        return root;
    };

    {
        const std::size_t before = heap_in_use();
        const auto kept = json::parse(document);
        best.ours_bytes = heap_in_use() - before;
    }
    {
        const std::size_t before = heap_in_use();
        const auto kept = rapid();
        best.rapidjson_bytes = heap_in_use() - before;
    }
    for (int round = 0; round < rounds; ++round) {
        best.ours = std::min(best.ours, seconds_of(ours));
        best.rapidjson = std::min(best.rapidjson, seconds_of(rapid));
        best.simdjson = std::min(best.simdjson, seconds_of(simd));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 10;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            paths.push_back(argument);
        }
    }
    if (paths.empty()) {
        std::fprintf(stderr, "usage: json_peer_bench [--rounds N] FILE...\n");
        return 2;
    }
    std::printf("best of %d interleaved rounds; MB = 10^6 bytes\n", rounds);
    std::printf("%-20s %9s %10s %10s %10s %12s %12s %10s %10s\n", "document", "MB", "ours MB/s",
                "Rapid MB/s", "simd MB/s", "ours/Rapid", "ours/simd", "DOM ours", "DOM Rapid");
    for (const std::string& path : paths) {
        const Figures figures = measure(path, rounds);
        const double megabytes = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
        std::printf("%-20s %9.2f %10.1f %10.1f %10.1f %11.2fx %11.2fx %9.2fx %9.2fx\n",
                    std::filesystem::path(path).stem().string().c_str(), megabytes,
                    megabytes / figures.ours, megabytes / figures.rapidjson,
                    megabytes / figures.simdjson, figures.rapidjson / figures.ours,
                    figures.simdjson / figures.ours, figures.ours_bytes / (megabytes * 1e6),
                    figures.rapidjson_bytes / (megabytes * 1e6));
    }
    return 0;
}
