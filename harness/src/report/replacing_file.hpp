// A report file written under a temporary name beside its destination and moved into place,
// replacing the file there, once the report is complete: the destination never holds half a
// report. The temporary file is removed with the object unless it was moved into place.
#pragma once

#include <optional>
#include <string>

#include "report/report_file.hpp"

namespace harness {

class ReplacingFile final : public ReportFile {
  public:
    // Creates the temporary file beside `path`; throws ReportIoFailure when it cannot. An error
    // reports the activity as "creating LABEL" or "writing LABEL".
    ReplacingFile(std::string path, const std::string& label);
    ~ReplacingFile() override;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    Output& output() override { return file_->output(); }
    // Closes the temporary file and moves it to the destination.
    void complete() override;

  private:
    std::string path_;
    std::string temporary_;
    std::string writing_;
    std::optional<OwnedFile> file_;
    bool placed_ = false;
};

}  // namespace harness
