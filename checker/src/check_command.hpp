#pragma once

#include <filesystem>
#include <ostream>

namespace ferrule {

// Exit codes of the checker.
inline constexpr int kExitClean = 0;     // the check ran and found nothing to report
inline constexpr int kExitFindings = 1;  // the check ran and has findings
inline constexpr int kExitError = 2;     // no check: usage, manifest or git error

enum class OutputFormat { text, json };

// Checks the project whose manifest lies in `root`: reads the manifest, enumerates the files
// under its scan roots, collects their tags and writes the report to `out`. Errors that stop the
// check are written to `err` as "error[<class>]: <message>". Returns the exit code.
int run_check(const std::filesystem::path& root, OutputFormat format, std::ostream& out,
              std::ostream& err);

}  // namespace ferrule
