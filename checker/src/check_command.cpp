/*
 * Runs one check from manifest to exit code and turns a manifest, git or root failure into an
 * error message that ends it. The manifest steers the enumeration, the enumerated files are
 * scanned, and one ReportBuilder gathers the findings of the enumeration together with the scan
 * results. Nothing is written to `out` until the report is finished, so those failures leave it
 * untouched.
 */
#include "check_command.hpp"

#include <fcntl.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "file_enumeration.hpp"
#include "file_scan.hpp"
#include "manifest.hpp"
#include "plain_text.hpp"
#include "report_builder.hpp"
#include "report_output.hpp"
#include "unique_fd.hpp"
#include "unreadable_finding.hpp"

namespace ferrule {
namespace {

void print_manifest_error(const ManifestError& error, std::ostream& err) {
    err << "error[manifest_error]: " << plain_text(error.what()) << "\n";
    if (error.line() > 0) {
        err << "  --> " << kManifestName << ":" << error.line();
        if (error.column() > 0) {
            err << ":" << error.column();
        }
        err << "\n";
    }
}

// Adds what the scan of one listed file found.
void add_scan(const std::string& path, const FileScan& scan, ReportBuilder& builder) {
    // A binary file or an entry that is not a file adds neither tags nor a finding.
    switch (scan.outcome) {
        case FileScan::Outcome::not_a_file:
        case FileScan::Outcome::binary:
            return;
        case FileScan::Outcome::text:
            builder.add_file(path, scan.tags);
            return;
        case FileScan::Outcome::too_large:
            // The shift turns bytes into whole MiB, rounding down: 1048576 >> 20 is 1.
            builder.add_finding(Finding{finding_kind::kTooLarge, path, 0,
                                        "file is larger than " +
                                            std::to_string(kMaxTextBytes >> 20) +
                                            " MiB; its tags are not read"});
            return;
        case FileScan::Outcome::unreadable:
            builder.add_finding(unreadable_file(path, scan.error));
            return;
        case FileScan::Outcome::unreachable:
            // Every file below the directory repeats this finding; the report keeps it once.
            builder.add_finding(unreadable_directory(scan.directory, scan.error));
            return;
    }
}

}  // namespace

int run_check(const std::filesystem::path& root, OutputFormat format, std::ostream& out,
              std::ostream& err) {
    Manifest manifest;
    try {
        manifest = load_manifest(root / kManifestName);
    } catch (const ManifestError& error) {
        print_manifest_error(error, err);
        return kExitError;
    }

    Enumeration enumeration;
    try {
        enumeration = enumerate_files(root, manifest);
    } catch (const GitError& error) {
        err << "error[git_error]: " << plain_text(error.what()) << "\n";
        return kExitError;
    }

    const UniqueFd root_fd(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!root_fd.valid()) {
        err << "error[io_error]: cannot open the project root: "
            << std::error_code(errno, std::generic_category()).message() << "\n";
        return kExitError;
    }
    // hardware_concurrency may return 0 when the number is unknown, hence the minimum of 1.
    std::vector<FileScan> scans = scan_files(root_fd.get(), enumeration.files,
                                             std::max(1u, std::thread::hardware_concurrency()));

    ReportBuilder builder(manifest);
    for (Finding& finding : enumeration.findings) {
        builder.add_finding(std::move(finding));
    }
    // Scans and files are paired by index, so the file list must keep its order from the scan to
    // the end of this loop.
    for (std::size_t i = 0; i < scans.size(); ++i) {
        add_scan(enumeration.files[i], scans[i], builder);
    }
    const Report report = std::move(builder).finish();

    out << (format == OutputFormat::json ? render_json_report(report) : render_text_report(report));
    // Flushing first brings a late write error, such as a full disk, into the stream state tested
    // next.
    out.flush();
    if (!out) {
        err << "error[io_error]: cannot write the report\n";
        return kExitError;
    }
    return report.findings.empty() ? kExitClean : kExitFindings;
}

}  // namespace ferrule
