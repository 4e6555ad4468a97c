// Running the fixture suite and making its output comparable: times and thread numbers vary from
// run to run, everything else must match byte for byte.
#pragma once

#include <string>
#include <vector>

#include "child_run.hpp"

namespace selftest {

// The fixture suite with `arguments` and environment changes, none of the caller's harness
// settings leaking in (see harness_command).
ChildCommand fixture_suite(
    const std::vector<std::string>& arguments,
    const std::map<std::string, std::optional<std::string>>& environment = {});

// Runs fixture_suite(arguments, environment).
ChildResult run_fixture_suite(
    const std::vector<std::string>& arguments,
    const std::map<std::string, std::optional<std::string>>& environment = {});

// The filtered-out count of a run that selects `selected` tests of the fixture suite's registry.
std::string filtered_out(std::size_t selected);

// The position of the fixture suite's test `test` as its json listing gives it:
// "source_path:start_line:start_col".
std::string listed_position(const std::string& test);

// Replaces "finished in 1.23s" by "finished in T", " <0.123s>" by " <T>", the thread number of a
// failure report's thread line by "N", and "exec_time": 0.12 by "exec_time": T.
std::string normalized(std::string text);

}  // namespace selftest
