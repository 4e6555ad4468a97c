// The output formats, one row each: the name and help line the command line knows it by, how its
// report writer is made and how it lists tests. Adding a format is adding its writer and a row.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "options/output_format.hpp"
#include "report/test_lister.hpp"
#include "report/writer_setup.hpp"
#include "run/report_writer.hpp"

namespace harness {

struct ReportFormat {
    OutputFormat format;
    std::unique_ptr<ReportWriter> (*make_writer)(const WriterSetup& setup);
    std::unique_ptr<TestLister> (*make_lister)(Output& out, const RunConfig& config);
};

std::span<const ReportFormat> report_formats();

// The formats as the command line knows them, in table order.
std::span<const OutputFormat> output_formats();

// The row of the format named `name`, which is one of the table's (the option stage accepts no
// other); the first row, the default format, otherwise.
const ReportFormat& report_format(std::string_view name);

}  // namespace harness
