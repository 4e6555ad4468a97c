// The suite's four scenarios, each the body of one registered test.
#pragma once

#include <filesystem>

namespace scan_enumeration {

// Default git strategy: the root's tag is the first evidence, and the ignored "build/" tree
// contributes no findings.
void git_enumeration_keeps_root_tags_and_drops_ignored_trees();

// git = "off": the walk on disk reaches the ignored "build/" tree.
void git_off_walks_the_filesystem_inside_a_work_tree();

// Roots "src" and "." contain one another; the one tag below both is recorded once.
void overlapping_roots_record_each_tag_once();

// git = "tracked" is no strategy the checker knows: a manifest error that names the setting.
void unknown_git_strategy_is_a_manifest_error();

// The overlapping-roots work tree: a scratch directory holding the manifest with the roots "src"
// and "." and the tagged "src/lib.rs", made a git work tree.
std::filesystem::path make_overlapping_roots_tree();

}  // namespace scan_enumeration
