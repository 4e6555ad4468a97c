/*
 * Writes a line for each test as it arrives and, if counts are wanted, a closing line worked out
 * from the full list.
 */
#include "report/plain_listing.hpp"

#include <algorithm>
#include <string>

namespace harness {

namespace {

// Gives "1 test" but "0 tests" and "2 tests". The plural is a plain "s", so the noun must form it
// that way.
std::string counted(std::size_t count, std::string_view noun) {
    std::string text = std::to_string(count);
    text += ' ';
    text += noun;
    if (count != 1) {
        text += 's';
    }
    return text;
}

}  // namespace

void PlainListing::test_listed(const TestRecord& record) {
    out_.write(std::string(record.name) + ": " +
               std::string(record.is_benchmark() ? "benchmark" : "test") + "\n");
}

void PlainListing::listing_finished(std::span<const TestRecord> listed) {
    if (!with_counts_) {
        return;
    }
    const auto benchmarks = static_cast<std::size_t>(
        std::count_if(listed.begin(), listed.end(),
                      [](const TestRecord& record) { return record.is_benchmark(); }));
    std::string tail = listed.empty() ? "" : "\n";
    // Whatever is not a benchmark counts as a test: 5 records with 2 benchmarks give "3 tests, 2
    // benchmarks".
    tail += counted(listed.size() - benchmarks, "test") + ", " + counted(benchmarks, "benchmark") +
            "\n";
    out_.write(tail);
}

}  // namespace harness
