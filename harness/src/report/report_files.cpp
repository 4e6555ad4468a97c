/*
 * Reads the environment settings that ask for report files and builds a writer for each request. A
 * table ties every setting to a format and a way of writing; requested_report_files filters it,
 * and make_report_file_writer joins the file to the format's writer.
 */
#include "report/report_files.hpp"

#include "report/replacing_file.hpp"
#include "report/report_file_writer.hpp"
#include "report/report_formats.hpp"

namespace harness {

namespace {

struct ReportFileSetting {
    std::string_view variable;
    std::string_view format;
    bool replaced_when_complete;
    // The setting without which this one is not read; none when empty.
    std::string_view only_with;
};

// Row order is the order of the requests.
constexpr ReportFileSetting report_file_settings[] = {
    {"TEST_JUNIT_FILE", "junit", true, {}},
    // Where Bazel's test protocol wants the junit document of a test run.
    {"XML_OUTPUT_FILE", "junit", true, "BAZEL_TEST"},
    {"TEST_JSON_FILE", "json", false, {}},
};

// The label names both setting and path, so a failure for "out.json" reads "creating
// TEST_JSON_FILE `out.json`".
std::unique_ptr<ReportFile> create_report_file(const ReportFileRequest& request) {
    const std::string label = std::string(request.variable) + " `" + request.path + "`";
    if (request.replaced_when_complete) {
        return std::make_unique<ReplacingFile>(request.path, label);
    }
    return std::make_unique<DirectReportFile>(
        request.path, FileActivities{"creating " + label, "writing " + label});
}

}  // namespace

std::vector<ReportFileRequest> requested_report_files(const Environment& environment) {
    std::vector<ReportFileRequest> requests;
    for (const ReportFileSetting& setting : report_file_settings) {
        // Without BAZEL_TEST, the XML_OUTPUT_FILE row is skipped even when that setting holds a
        // path.
        if (!setting.only_with.empty() && !environment.get(setting.only_with)) {
            continue;
        }
        std::optional<std::string> path = environment.text(setting.variable);
        if (path && !path->empty()) {
            requests.push_back({setting.variable, setting.format, setting.replaced_when_complete,
                                std::move(*path)});
        }
    }
    return requests;
}

std::unique_ptr<ReportWriter> make_report_file_writer(const ReportFileRequest& request,
                                                      const WriterSetup& setup) {
    // The file comes first because the writer is made over its output. It lives on the heap, so
    // moving the pointer into ReportFileWriter leaves that output where it is.
    std::unique_ptr<ReportFile> file = create_report_file(request);
    // Only the destination differs from the console's setup; options such as show_output apply to
    // the report file as well.
    std::unique_ptr<ReportWriter> writer =
        report_format(request.format)
            .make_writer(
                WriterSetup{file->output(), setup.config, setup.thread_count, setup.environment});
    return std::make_unique<ReportFileWriter>(std::move(file), std::move(writer));
}

}  // namespace harness
