/*
 * Creates the marker files named by environment settings at construction and removes the
 * premature-exit file in run_ended. The status file is left in place.
 */
#include "report/protocol_files.hpp"

#include <initializer_list>
#include <string_view>

#include "platform/output_file.hpp"
#include "report/output.hpp"

namespace harness {

namespace {

// The path of the first of `variables` that is set and not empty.
std::optional<std::string> setting(const Environment& environment,
                                   std::initializer_list<std::string_view> variables,
                                   std::string_view& chosen) {
    // An empty value falls through to the next variable: with the first set to "" and the second
    // to "s.txt", "s.txt" is returned. `chosen` then names the second, so an error reports the
    // setting that was really used.
    for (const std::string_view variable : variables) {
        std::optional<std::string> path = environment.text(variable);
        if (path && !path->empty()) {
            chosen = variable;
            return path;
        }
    }
    return std::nullopt;
}

// Creates (or empties) the file at `path`, which `variable` named, and closes it.
void create(std::string_view variable, const std::string& path) {
    const std::string label = std::string(variable) + " `" + path + "`";
    // The object closes the file at the end of this scope; the empty file stays on disk.
    const OwnedFile created(path, FileActivities{"creating " + label, "writing " + label});
}

}  // namespace

ProtocolFiles::ProtocolFiles(const Environment& environment) {
    std::string_view variable;
    if (const auto status_file =
            setting(environment, {"TEST_SHARD_STATUS_FILE", "GTEST_SHARD_STATUS_FILE"}, variable)) {
        create(variable, *status_file);
    }
    if (auto premature_exit_file = setting(environment, {"TEST_PREMATURE_EXIT_FILE"}, variable)) {
        create(variable, *premature_exit_file);
        // Moved only after create has read the path.
        premature_exit_file_ = std::move(premature_exit_file);
    }
}

// Called explicitly rather than from a destructor, so an object destroyed without this call leaves
// the file there.
void ProtocolFiles::run_ended() {
    if (premature_exit_file_) {
        remove_output_file(*premature_exit_file_);
    }
}

}  // namespace harness
