// The fixture and probe operations of the suite: scratch directories and fixture files, running
// git and the checker, and the standard work tree. Each one returns its result or ends the
// running test through a check primitive; none hands an error back. Nothing they create on disk
// is ever removed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker_path.hpp"
#include "child_process.hpp"
#include "json/value.hpp"
#include "support/duration.hpp"

namespace scan_enumeration {

// "fe-scanenum-<process id>-<time count>", the time count being the nanoseconds since
// 1970-01-01 00:00:00 UTC in decimal.
std::string scratch_dir_name(std::uint32_t process_id, const harness::Duration& since_epoch);

// Creates the scratch directory named for this process and the system clock's reading under the
// system temporary directory, with every missing parent; an existing directory of that name is
// used as it is.
std::filesystem::path scratch_dir();

// Writes `contents` byte for byte to `relative_name` ("/"-separated) below `root`, creating the
// directories on the way and replacing whatever the file held before.
void write_file(const std::filesystem::path& root, std::string_view relative_name,
                std::string_view contents);

// Runs git with `arguments` in `directory` and requires exit code 0.
void run_git(const std::filesystem::path& directory, const std::vector<std::string>& arguments);

// Runs the checker's "check --json" in `directory` and reads its standard output as one JSON
// document, whatever its exit code.
json::Value run_check_json(const std::filesystem::path& directory);

// Runs the checker's plain "check" in `directory` and hands back all it left.
CommandOutput run_check(const std::filesystem::path& directory);

// The lossy text of standard output immediately followed by that of standard error.
std::string combined_text(const CommandOutput& output);

// The standard work tree's manifest: one scan root ".", the git line when a strategy is given
// (inserted as it stands), and the requirement REQ-BUILD-ROOT with the stage "impl".
std::string manifest_text(std::optional<std::string_view> git_strategy);

// A scratch directory holding the standard work tree for `git_strategy`, made a git work tree
// whose index holds every file git does not ignore.
std::filesystem::path make_work_tree(std::optional<std::string_view> git_strategy);

}  // namespace scan_enumeration
