/*
 * Closes the temporary file before moving or removing it, and tracks in placed_ which of the two
 * applies.
 */
#include "report/replacing_file.hpp"

#include "platform/output_file.hpp"

namespace harness {

// Members are initialised in declaration order, and each initialiser here relies on an earlier
// member.
ReplacingFile::ReplacingFile(std::string path, const std::string& label)
    : path_(std::move(path)),
      temporary_(temporary_name_beside(path_)),
      writing_("writing " + label),
      file_(std::in_place, temporary_, FileActivities{"creating " + label, writing_}) {}

ReplacingFile::~ReplacingFile() {
    file_.reset();
    if (!placed_) {
        remove_output_file(temporary_);
    }
}

void ReplacingFile::complete() {
    file_.reset();
    if (std::optional<IoError> error = move_into_place(temporary_, path_)) {
        throw ReportIoFailure{std::move(*error), writing_};
    }
    // Reached only after a successful move; otherwise the destructor still removes the temporary
    // file.
    placed_ = true;
}

}  // namespace harness
