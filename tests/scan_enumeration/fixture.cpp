/*
 * Builds scratch work trees on disk and runs git and the checker in them. A failing step ends the
 * test on the spot through `must_succeed` or `fail_test`, so callers get plain values.
 * `make_work_tree` ties the helpers together: it takes a fresh directory name, writes the files,
 * then has git index them; the run functions are then pointed at the directory it returns.
 */
#include "fixture.hpp"

#include <string>

#include "fixture_platform.hpp"
#include "harness/check.hpp"
#include "json/reader.hpp"
#include "support/lossy_text.hpp"

namespace scan_enumeration {

namespace {

// A UTF-8 name as a path of the platform: its bytes as they are on POSIX systems, converted to
// UTF-16 on Windows.
std::filesystem::path utf8_path(std::string_view name) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

}  // namespace

std::string scratch_dir_name(std::uint32_t process_id, const harness::Duration& since_epoch) {
    std::string name = "fe-scanenum-" + std::to_string(process_id) + "-";
    // The time count seconds * 10^9 + nanoseconds in decimal: the whole seconds followed by the
    // nine digits of the sub-second part, or the sub-second part alone.
    const std::string nanoseconds = std::to_string(since_epoch.nanoseconds);
    // 12 seconds and 5 nanoseconds give "12000000005"; without the zeros it would read "125", a
    // different time. With 0 seconds the result is just "5". The nanoseconds must stay below 10^9:
    // a tenth digit would make the unsigned padding count wrap around.
    if (since_epoch.seconds != 0) {
        name += std::to_string(since_epoch.seconds);
        name.append(9 - nanoseconds.size(), '0');
    }
    return name + nanoseconds;
}

std::filesystem::path scratch_dir() {
    const harness::Duration since_epoch = harness::must_succeed(time_since_epoch());
    const std::filesystem::path directory =
        harness::must_succeed(temporary_directory()) / scratch_dir_name(process_id(), since_epoch);
    harness::must_succeed(make_directories(directory));
    return directory;
}

void write_file(const std::filesystem::path& root, std::string_view relative_name,
                std::string_view contents) {
    const std::filesystem::path path = root / utf8_path(relative_name);
    // The parent is taken from the joined path, so "build/junk.md" gets its "build" directory here
    // before the file is written.
    harness::must_succeed(make_directories(path.parent_path()));
    harness::must_succeed(write_contents(path, contents));
}

void run_git(const std::filesystem::path& directory, const std::vector<std::string>& arguments) {
    const CommandOutput output =
        harness::must_succeed(run_program("git", arguments, directory), "run git");
    // An absent exit code also differs from 0, so a git ended by a signal fails the test as well.
    if (output.exit_code != std::optional<int>(0)) {
        harness::fail_test("git {} failed: {}", harness::debug(arguments),
                           harness::lossy_text(output.standard_error));
    }
}

json::Value run_check_json(const std::filesystem::path& directory) {
    static const std::vector<std::string> arguments = {"check", "--json"};
    const CommandOutput output =
        harness::must_succeed(run_program(checker_path(), arguments, directory), "run binary");
    // The exit code is not looked at, so a checker that reports findings through it can still be
    // probed; only output that does not parse fails, and the message then shows both streams.
    auto document = json::parse(output.standard_output);
    if (!document) {
        harness::fail_test("parse json ({}): stdout={} stderr={}", document.error(),
                           harness::lossy_text(output.standard_output),
                           harness::lossy_text(output.standard_error));
    }
    return std::move(document).value();
}

CommandOutput run_check(const std::filesystem::path& directory) {
    static const std::vector<std::string> arguments = {"check"};
    return harness::must_succeed(run_program(checker_path(), arguments, directory), "run binary");
}

std::string combined_text(const CommandOutput& output) {
    return harness::lossy_text(output.standard_output) + harness::lossy_text(output.standard_error);
}

std::string manifest_text(std::optional<std::string_view> git_strategy) {
    std::string manifest = "[scan]\nroots = [\".\"]\n";
    if (git_strategy) {
        // The git line has to come before the `[[requirements]]` header, because in TOML a key
        // belongs to the table opened last, here `[scan]`.
        manifest += "git = \"";
        manifest += *git_strategy;
        manifest += "\"\n";
    }
    manifest += "[[requirements]]\nid = \"REQ-BUILD-ROOT\"\nrequired_stages = [\"impl\"]\n";
    return manifest;
}

std::filesystem::path make_work_tree(std::optional<std::string_view> git_strategy) {
    const std::filesystem::path root = scratch_dir();
    write_file(root, "ferrule.toml", manifest_text(git_strategy));
    // Written before `git add -A` runs, so both files under build/ exist on disk but stay out of
    // the index. That gives the two kinds of file a scan can tell apart: indexed and ignored.
    write_file(root, ".gitignore", "build/\n");
    write_file(root, "CMakeLists.txt", "# [impl->REQ-BUILD-ROOT]\n");
    write_file(root, "build/vendored.c", "/* [impl->REQ-GENERATED-ONLY] */\n");
    write_file(root, "build/junk.md", "[bad -> tag]\n");
    run_git(root, {"init", "--quiet"});
    // Needs the repository made by `init` and the files already written. Nothing is committed, so
    // the files are known to git through the index alone.
    run_git(root, {"add", "-A"});
    return root;
}

}  // namespace scan_enumeration
