// A file that a report format writes a report of its own into, beside the console report.
#pragma once

#include <string>

#include "report/output.hpp"

namespace harness {

class ReportFile {
  public:
    virtual ~ReportFile() = default;
    virtual Output& output() = 0;
    // The report is complete: the file is put where it belongs. Throws ReportIoFailure.
    virtual void complete() = 0;
};

// A report file written in place as the report goes, every piece as it comes, so that a run that
// dies half way leaves all that was written before; nothing is left to do when it is complete.
class DirectReportFile final : public ReportFile {
  public:
    // Creates (or empties) the file; throws ReportIoFailure when it cannot.
    DirectReportFile(const std::string& path, const FileActivities& activities)
        : file_(path, activities) {}
    Output& output() override { return file_.output(); }
    void complete() override {}

  private:
    OwnedFile file_;
};

}  // namespace harness
