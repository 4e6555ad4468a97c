// The environment block a Windows child is started with.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "support/expected.hpp"
#include "support/io_error.hpp"

namespace process {

// This process's environment with `changes` applied (a value sets the variable, no value removes
// it), as the UTF-16 block CreateProcessW takes: "NAME=VALUE" entries, each ended by a NUL, and a
// NUL after the last. Names are matched without regard to letter case, as Windows matches them;
// the variables set here come after those kept.
harness::Expected<std::wstring, harness::IoError> environment_block(
    const std::map<std::string, std::optional<std::string>>& changes);

}  // namespace process
