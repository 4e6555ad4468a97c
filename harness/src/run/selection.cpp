/*
 * Puts each registry record through a chain of checks and keeps a copy of those that pass them
 * all; the registry itself is never changed.
 */
#include "run/selection.hpp"

#include <algorithm>

namespace harness {

namespace {

bool matches(const std::vector<std::string>& filters, std::string_view name, bool exact) {
    return std::any_of(filters.begin(), filters.end(), [&](const std::string& filter) {
        // By substring, the filter "read" takes "io::read_all"; exactly, it does not.
        return exact ? name == filter : name.find(filter) != std::string_view::npos;
    });
}

}  // namespace

std::vector<TestRecord> select_tests(const RunConfig& config,
                                     std::span<const TestRecord> registry) {
    std::vector<TestRecord> selection;
    selection.reserve(registry.size());
    for (const TestRecord& record : registry) {
        if (!config.filters.empty() && !matches(config.filters, record.name, config.filter_exact)) {
            continue;
        }
        if (!config.skip.empty() && matches(config.skip, record.name, config.filter_exact)) {
            continue;
        }
        // The shard is computed from the name and the total, not from a position, so the filters
        // above do not shift tests between shards.
        if (config.shard && shard_of(record.name, config.shard->total) != config.shard->index) {
            continue;
        }
        if (config.exclude_should_fail &&
            record.expected_failure.mode != ExpectedFailure::Mode::no) {
            continue;
        }
        if (config.run_ignored == RunIgnored::only && !record.ignore) {
            continue;
        }
        TestRecord copy = record;
        // The check above needs the registry's own mark, so the copy's is cleared only here,
        // letting ignored tests run.
        if (config.run_ignored != RunIgnored::no) {
            copy.ignore = false;
        }
        selection.push_back(copy);
    }
    return selection;
}

}  // namespace harness
