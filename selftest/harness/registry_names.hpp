// The names of the scan-enumeration suite's registry, for tests of selection and ordering.
#pragma once

#include <array>
#include <string_view>

namespace harness::testing_names {

inline constexpr std::array<std::string_view, 4> registry = {
    "git_enumeration_keeps_root_tags_and_drops_ignored_trees",
    "git_off_walks_the_filesystem_inside_a_work_tree",
    "overlapping_roots_record_each_tag_once",
    "unknown_git_strategy_is_a_manifest_error",
};

}  // namespace harness::testing_names
