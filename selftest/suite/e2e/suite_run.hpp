// Running a build of the scan-enumeration suite and reading its console report.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "child_run.hpp"

namespace selftest {

// The suite's tests, in registry order.
inline constexpr std::array<std::string_view, 4> suite_tests = {
    "git_enumeration_keeps_root_tags_and_drops_ignored_trees",
    "git_off_walks_the_filesystem_inside_a_work_tree",
    "overlapping_roots_record_each_tag_once",
    "unknown_git_strategy_is_a_manifest_error",
};

struct SuiteRun {
    ChildResult result;

    // "ok" or "FAILED", as the test's line in the report says; empty when there is no such line.
    std::string outcome(std::string_view test) const;
    // The message of the test's failure report in the failures section, without the thread line
    // and the backtrace hint; absent when the report has no such section or its thread line does
    // not name the test and a position in the suite's source.
    std::optional<std::string> failure_message(std::string_view test) const;
};

// The suite built against the bundled checker.
std::string bundled_suite();
// The suite built against the stand-in checker `checker`: checkers/<checker>.sh,
// "missing_checker", "odd_path" (a correct stand-in at a path of unusual bytes) or
// "silent_checker" (one that never answers).
std::string stand_in_suite(std::string_view checker);

// Runs `suite` with `arguments`, with TMPDIR set to `temporary_directory` and the environment
// changes applied; BACKTRACE, TERM and the TEST_* settings are removed first.
SuiteRun run_suite(const std::string& suite, const std::filesystem::path& temporary_directory,
                   const std::vector<std::string>& arguments = {},
                   const std::map<std::string, std::optional<std::string>>& environment = {});

// The names of the scratch directories a run left in `temporary_directory`, sorted.
std::vector<std::string> scratch_directories(const std::filesystem::path& temporary_directory);

}  // namespace selftest
