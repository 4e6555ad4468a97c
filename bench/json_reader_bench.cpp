// Throughput of the JSON reader, in MB/s (10^6 bytes per second): the public benchmark documents,
// a generated 50 MB document shaped like the checker's report, and deeply nested input.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "json/reader.hpp"

namespace {

// JSON_BENCH_DIR must be a string defined by the build. A file that cannot be opened gives an
// empty string here, not an error.
std::string read_file(const std::string& name) {
    std::ifstream in(std::string(JSON_BENCH_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A report document: findings with paths, lines and messages, and requirements with evidence.
std::string report_document(std::size_t at_least) {
    std::string doc = "{\"findings\": [\n";
    // Findings fill the first half and requirements the rest: for 50,000,000 bytes this loop stops
    // once the text reaches 25,000,000. The size is tested before each entry, so the document
    // overshoots by at most one entry and the closing text.
    for (std::size_t i = 0; doc.size() < at_least / 2; ++i) {
        doc += i == 0 ? "  " : ",\n  ";
        // The message holds two escaped quotes and an escaped line feed, so the reader has escapes
        // to decode in each finding.
        doc += "{\"path\": \"src/module_" + std::to_string(i % 97) + "/file_" + std::to_string(i) +
               ".rs\", \"line\": " + std::to_string(i % 5000 + 1) +
               ", \"kind\": \"untagged\", \"message\": \"no tag \\\"[impl->REQ-" +
               std::to_string(i) + "]\\\" found\\n\"}";
    }
    doc += "\n], \"requirements\": [\n";
    for (std::size_t i = 0; doc.size() < at_least; ++i) {
        doc += i == 0 ? "  " : ",\n  ";
        doc += "{\"id\": \"REQ-" + std::to_string(i) +
               "\", \"stages\": {\"impl\": {\"evidence\": [{\"path\": \"src/lib_" +
               std::to_string(i) + ".rs\", \"line\": " + std::to_string(i % 900 + 10) +
               "}, {\"path\": \"tests/t_" + std::to_string(i) +
               ".rs\", \"line\": 1}]}, \"test\": {\"evidence\": []}}, \"ratio\": " +
               std::to_string(i % 1000) + ".25, \"covered\": true}";
    }
    doc += "\n]}\n";
    return doc;
}

// A list of many values, each nested 126 levels deep in alternating lists and objects, so that
// the innermost values sit at the deepest level the reader accepts.
std::string nested_document(std::size_t at_least) {
    std::string one;
    for (int level = 0; level < 126; ++level) {
        one += level % 2 == 0 ? "[" : "{\"k\":";
    }
    one += "0";
    // Counts back down with the same parity test, so the innermost bracket closes first: level 125
    // opened an object and gets a brace.
    for (int level = 125; level >= 0; --level) {
        one += level % 2 == 0 ? "]" : "}";
    }
    std::string doc = "[" + one;
    // One value is 505 bytes (63 lists, 63 objects and the 0), 506 with its comma, so 1,000,000
    // bytes take 1,977 copies.
    while (doc.size() < at_least) {
        doc += "," + one;
    }
    return doc + "]";
}

void read_document(benchmark::State& state, const std::string& document) {
    for (auto _ : state) {
        auto result = json::parse(document);
        if (!result.has_value()) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("the document does not parse");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    // The rate flag multiplies by the iterations and divides by the time, turning one document's
    // megabytes into throughput.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(document.size()) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = static_cast<double>(document.size()) / 1e6;
}

void twitter(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the number
    // of iterations; the file is still read once, outside the timed loop.
    static const std::string doc = read_file("twitter.json");
    read_document(state, doc);
}

void citm_catalog(benchmark::State& state) {
    static const std::string doc = read_file("citm_catalog.json");
    read_document(state, doc);
}

void canada(benchmark::State& state) {
    static const std::string doc = read_file("canada.json");
    read_document(state, doc);
}

void report_50mb(benchmark::State& state) {
    static const std::string doc = report_document(50'000'000);
    read_document(state, doc);
}

void nested_depth_127(benchmark::State& state) {
    static const std::string doc = nested_document(1'000'000);
    read_document(state, doc);
}

BENCHMARK(twitter)->Unit(benchmark::kMillisecond);
BENCHMARK(citm_catalog)->Unit(benchmark::kMillisecond);
BENCHMARK(canada)->Unit(benchmark::kMillisecond);
BENCHMARK(report_50mb)->Unit(benchmark::kMillisecond);
BENCHMARK(nested_depth_127)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
