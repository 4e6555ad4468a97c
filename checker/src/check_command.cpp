#include "check_command.hpp"

#include "file_content.hpp"
#include "file_enumeration.hpp"
#include "manifest.hpp"
#include "report_builder.hpp"
#include "report_output.hpp"
#include "tag_scanner.hpp"

namespace ferrule {
namespace {

void print_manifest_error(const ManifestError& error, std::ostream& err) {
    err << "error[manifest_error]: " << error.what() << "\n";
    if (error.line() > 0) {
        err << "  --> " << kManifestName << ":" << error.line();
        if (error.column() > 0) {
            err << ":" << error.column();
        }
        err << "\n";
    }
}

void scan_file(const std::filesystem::path& root, const std::string& path, ReportBuilder& builder) {
    const FileContent file = read_file(root / path);
    if (file.error) {
        builder.add_finding(Finding{finding_kind::kUnreadable, path, 0,
                                    "cannot read file: " + file.error.message()});
        return;
    }
    if (looks_binary(file.content)) {
        return;
    }
    builder.add_file(path, scan_tags(file.content));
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
        err << "error[git_error]: " << error.what() << "\n";
        return kExitError;
    }

    ReportBuilder builder(manifest);
    for (Finding& finding : enumeration.findings) {
        builder.add_finding(std::move(finding));
    }
    for (const std::string& path : enumeration.files) {
        scan_file(root, path, builder);
    }
    const Report report = std::move(builder).finish();

    out << (format == OutputFormat::Json ? render_json_report(report) : render_text_report(report));
    out.flush();
    if (!out) {
        err << "error[io_error]: cannot write the report\n";
        return kExitError;
    }
    return report.findings.empty() ? kExitClean : kExitFindings;
}

}  // namespace ferrule
