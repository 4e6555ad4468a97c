/*
 * Writes the selected tests through the configured format's lister and, when a log file is set,
 * one line for each to that too.
 */
#include "report/listing.hpp"

#include <optional>
#include <vector>

#include "report/log_file.hpp"
#include "report/report_formats.hpp"
#include "run/selection.hpp"

namespace harness {

void list_tests(const RunConfig& config, std::span<const TestRecord> registry, Output& out) {
    std::optional<LogFile> log;
    if (config.logfile) {
        // Created before the lister starts, so a log file that cannot be created throws ahead of
        // any listing output.
        log.emplace(*config.logfile);
    }
    const std::vector<TestRecord> selection = select_tests(config, registry);
    std::unique_ptr<TestLister> lister = report_format(config.format).make_lister(out, config);
    lister->listing_started();
    for (const TestRecord& record : selection) {
        if (log) {
            log->test_listed(record);
        }
        lister->test_listed(record);
    }
    lister->listing_finished(selection);
}

}  // namespace harness
