// The location of the checker a build of the suite runs.
#pragma once

#include <string>

namespace scan_enumeration {

// The absolute path of the checker, fixed when the suite was built.
std::string checker_path();

}  // namespace scan_enumeration
