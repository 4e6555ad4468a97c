/*
 * Lists the selected tests without running them, either through the JSON writer or as one plain
 * line per test, followed by a count unless the format is terse. When a log file is configured,
 * each name is written there too, whatever the format.
 */
#include "listing.hpp"

#include <optional>
#include <string>

#include "json_writer.hpp"
#include "selection.hpp"

namespace harness {

namespace {

// Every count but 1 takes the plural: 0 gives "0 tests", 1 gives "1 test".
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
    std::optional<OwnedFile> log;
    if (config.logfile) {
        log.emplace(*config.logfile);
    }
    std::vector<TestRecord> selection = select_tests(config, registry);
    std::optional<JsonWriter> json;
    if (config.format == OutputFormat::json) {
        json.emplace(out, config.show_output);
        json->discovery_started();
    }
    for (const TestRecord& record : selection) {
        if (log) {
            log->output().write("test " + std::string(record.name) + "\n");
        }
        if (json) {
            json->test_discovered(record);
        } else {
            out.write(std::string(record.name) + ": test\n");
        }
    }
    if (json) {
        json->discovery_finished(selection);
        return;
    }
    if (config.format == OutputFormat::terse) {
        return;
    }
    // The leading newline sets the count apart from the names; an empty selection has none to set
    // apart.
    std::string tail = selection.empty() ? "" : "\n";
    tail += counted(selection.size(), "test") + ", " + counted(0, "benchmark") + "\n";
    out.write(tail);
}

}  // namespace harness
