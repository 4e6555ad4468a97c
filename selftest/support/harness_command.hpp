// Running an executable built on the harness with none of the caller's harness settings.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "child_run.hpp"

namespace selftest {

// `program` with `arguments`. BACKTRACE, TERM, MSYSCON and the TEST_* variables are removed from
// the environment first, so that the caller's environment cannot leak in; `environment` is then
// applied on top.
ChildCommand harness_command(const std::string& program, const std::vector<std::string>& arguments,
                             const std::map<std::string, std::optional<std::string>>& environment);

}  // namespace selftest
