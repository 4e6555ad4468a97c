/*
 * Checks which files a scan picks up when the manifest's git setting is absent, "off" or unknown,
 * and when scan roots overlap. Each scenario builds its own tree, runs the checker on it and
 * asserts on the result. Three read the JSON report; the one that expects failure reads the exit
 * code and text instead.
 */
#include "scenarios.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "harness/check.hpp"
#include "report_document.hpp"

namespace scan_enumeration {

namespace {

constexpr std::string_view ignored_tree_prefix = "build/";

// Matches only at the start of the path, slash included: "build/a.rs" counts, "build.rs" and
// "src/build/a.rs" do not.
bool under_ignored_tree(const std::string& path) {
    return path.starts_with(ignored_tree_prefix);
}

}  // namespace

void git_enumeration_keeps_root_tags_and_drops_ignored_trees() {
    const std::filesystem::path root = make_work_tree(std::nullopt);
    const json::Value document = run_check_json(root);
    harness::expect_eq(first_evidence_path(document), "CMakeLists.txt");
    const std::vector<std::string> paths = finding_paths(document);
    // none_of also holds for an empty list, so the evidence check above is what shows that the
    // scan reached the root.
    harness::expect_true(std::none_of(paths.begin(), paths.end(), under_ignored_tree),
                         "gitignored tree must contribute no findings, got {}",
                         harness::debug(paths));
}

void git_off_walks_the_filesystem_inside_a_work_tree() {
    const std::filesystem::path root = make_work_tree("off");
    const json::Value document = run_check_json(root);
    const std::vector<std::string> paths = finding_paths(document);
    // any_of is false for an empty list, so a run without findings fails here.
    harness::expect_true(std::any_of(paths.begin(), paths.end(), under_ignored_tree),
                         "git = \"off\" must walk the ignored tree, got {}", harness::debug(paths));
}

std::filesystem::path make_overlapping_roots_tree() {
    const std::filesystem::path root = scratch_dir();
    write_file(root, "ferrule.toml",
               "[scan]\nroots = [\"src\", \".\"]\n[[requirements]]\nid = \"REQ-OVERLAP-ONE\"\n"
               "required_stages = [\"impl\"]\n");
    write_file(root, "src/lib.rs", "// [impl->REQ-OVERLAP-ONE]\n");
    run_git(root, {"init", "--quiet"});
    // Staging needs the files written and the repository initialised first; the index alone makes
    // them tracked, without a commit.
    run_git(root, {"add", "-A"});
    return root;
}

void overlapping_roots_record_each_tag_once() {
    const std::filesystem::path root = make_overlapping_roots_tree();
    const json::Value document = run_check_json(root);
    const auto evidence = harness::must_be_present(evidence_list(document), "evidence array");
    // "src/lib.rs" is reachable through both roots, so counting it per root would give 2.
    harness::expect_eq(evidence.size(), std::size_t{1},
                       "nested roots must not duplicate evidence: {}", harness::debug(evidence));
}

void unknown_git_strategy_is_a_manifest_error() {
    const std::filesystem::path root = make_work_tree("tracked");
    const CommandOutput output = run_check(root);
    // An empty optional also differs from 0, so the text checks below pin down the cause.
    harness::expect_ne(output.exit_code, std::optional<int>(0));
    const std::string combined = combined_text(output);
    harness::expect_true(combined.find("manifest_error") != std::string::npos, "got: {}", combined);
    harness::expect_true(combined.find("git 'tracked'") != std::string::npos, "got: {}", combined);
}

}  // namespace scan_enumeration
