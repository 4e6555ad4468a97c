// Running the fixture suite on Windows and making its output comparable.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "child_run.hpp"

namespace selftest {

// Runs the fixture suite with `arguments` and environment changes, none of the caller's harness
// settings leaking in (see harness_command).
ChildResult run_fixture_suite(
    const std::vector<std::string>& arguments,
    const std::map<std::string, std::optional<std::string>>& environment = {});

// The filtered-out count of a run that selects `selected` tests of the fixture suite's registry.
std::string filtered_out(std::size_t selected);

// Replaces "finished in 1.23s" by "finished in T" and the thread number of a failure report's
// thread line by "N".
std::string normalized(std::string text);

}  // namespace selftest
