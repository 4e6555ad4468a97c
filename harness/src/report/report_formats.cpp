/*
 * Holds the table that maps a format name to functions making its report writer and its test
 * lister. Command-line names, run reports and listings all draw on the same rows, so they cannot
 * disagree about which formats exist.
 */
#include "report/report_formats.hpp"

#include <algorithm>
#include <vector>

#include "report/json_writer.hpp"
#include "report/junit_writer.hpp"
#include "report/plain_listing.hpp"
#include "report/pretty_writer.hpp"
#include "report/terse_writer.hpp"

namespace harness {

namespace {

// Order matters: the first row is what report_format falls back to. The lambdas capture nothing,
// which lets them convert to the plain function pointers of ReportFormat; whatever they need must
// come through their parameters.
const ReportFormat format_table[] = {
    {{"pretty", "Print verbose output", false},
     [](const WriterSetup& setup) -> std::unique_ptr<ReportWriter> {
         return std::make_unique<PrettyWriter>(setup.out, console_colour(setup), setup.thread_count,
                                               setup.config.show_output, setup.config.time_options);
     },
     [](Output& out, const RunConfig&) -> std::unique_ptr<TestLister> {
         return std::make_unique<PlainListing>(out, true);
     }},
    {{"terse", "Display one character per test", false},
     [](const WriterSetup& setup) -> std::unique_ptr<ReportWriter> {
         return std::make_unique<TerseWriter>(setup.out, console_colour(setup), setup.thread_count,
                                              setup.config.show_output);
     },
     [](Output& out, const RunConfig&) -> std::unique_ptr<TestLister> {
         // The terse listing differs from the pretty one only in leaving out the counts.
         return std::make_unique<PlainListing>(out, false);
     }},
    {{"json", "Output a json document", true},
     [](const WriterSetup& setup) -> std::unique_ptr<ReportWriter> {
         return std::make_unique<JsonWriter>(setup.out, setup.config.show_output);
     },
     [](Output& out, const RunConfig& config) -> std::unique_ptr<TestLister> {
         // JsonWriter serves as both report writer and lister; a listing runs no tests, so showing
         // captured output is off.
         return std::make_unique<JsonWriter>(out, false, config.list_attributes);
     }},
    {{"junit", "Output a JUnit document", true},
     [](const WriterSetup& setup) -> std::unique_ptr<ReportWriter> {
         return std::make_unique<JunitWriter>(setup.out, setup.config.show_output);
     },
     [](Output& out, const RunConfig&) -> std::unique_ptr<TestLister> {
         // There is no junit form of a listing, so the plain one with counts is used.
         return std::make_unique<PlainListing>(out, true);
     }},
};

}  // namespace

std::span<const ReportFormat> report_formats() {
    return format_table;
}

std::span<const OutputFormat> output_formats() {
    // Built once, on the first call, and kept for the life of the program, so the returned span
    // stays valid.
    static const std::vector<OutputFormat> formats = [] {
        std::vector<OutputFormat> names;
        for (const ReportFormat& row : format_table) {
            names.push_back(row.format);
        }
        return names;
    }();
    return formats;
}

const ReportFormat& report_format(std::string_view name) {
    const auto* found =
        std::find_if(std::begin(format_table), std::end(format_table),
                     [&](const ReportFormat& row) { return row.format.name == name; });
    // An unknown name such as "xml" gets the "pretty" row, so the returned reference always points
    // into the table.
    return found == std::end(format_table) ? format_table[0] : *found;
}

}  // namespace harness
