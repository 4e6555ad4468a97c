#include "report/listing.hpp"

#include <optional>
#include <string>

#include "report/json_writer.hpp"
#include "report/log_file.hpp"
#include "run/selection.hpp"

namespace harness {

namespace {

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

void list_tests(const RunConfig& config, std::span<const TestRecord> registry, Output& out) {
    std::optional<LogFile> log;
    if (config.logfile) {
        log.emplace(*config.logfile);
    }
    std::vector<TestRecord> selection = select_tests(config, registry);
    std::optional<JsonWriter> json;
    if (config.format == OutputFormat::json) {
        json.emplace(out, config.show_output);
        json->discovery_started();
    }
    std::size_t benchmarks = 0;
    for (const TestRecord& record : selection) {
        const std::string_view kind = record.is_benchmark() ? "benchmark" : "test";
        benchmarks += record.is_benchmark() ? 1 : 0;
        if (log) {
            log->test_listed(record);
        }
        if (json) {
            json->test_discovered(record);
        } else {
            out.write(std::string(record.name) + ": " + std::string(kind) + "\n");
        }
    }
    if (json) {
        json->discovery_finished(selection);
        return;
    }
    if (config.format == OutputFormat::terse) {
        return;
    }
    std::string tail = selection.empty() ? "" : "\n";
    tail += counted(selection.size() - benchmarks, "test") + ", " +
            counted(benchmarks, "benchmark") + "\n";
    out.write(tail);
}

}  // namespace harness
