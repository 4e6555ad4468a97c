// The report files a run writes beside its console report, whatever the console's format, asked
// for by environment settings of their own: TEST_JUNIT_FILE=PATH for the junit document and
// TEST_JSON_FILE=PATH for the json lines; under Bazel (BAZEL_TEST set), XML_OUTPUT_FILE=PATH for
// the junit document too. The settings need no unstable-options mode: the files
// hold the harness's own formats. They are read when a run starts, so a listing never reads them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.hpp"
#include "report/writer_setup.hpp"
#include "run/report_writer.hpp"

namespace harness {

struct ReportFileRequest {
    std::string_view variable;  // the setting that asks for the file
    std::string_view format;    // the name of the output format the file holds
    // The file is written under a temporary name and moved into place once complete (the junit
    // document); otherwise it is written in place event by event (the json lines).
    bool replaced_when_complete;
    std::string path;
    bool operator==(const ReportFileRequest&) const = default;
};

// The files the environment asks for, junit before json (TEST_JUNIT_FILE before XML_OUTPUT_FILE). A
// setting read as text that is empty counts as not set.
std::vector<ReportFileRequest> requested_report_files(const Environment& environment);

// Creates the file of `request` and the writer of its format over it, made from `setup` with the
// file as its destination. Throws ReportIoFailure ("creating VARIABLE `PATH`") when the file
// cannot be created.
std::unique_ptr<ReportWriter> make_report_file_writer(const ReportFileRequest& request,
                                                      const WriterSetup& setup);

}  // namespace harness
