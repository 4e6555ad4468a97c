// The suite's registered tests.
#pragma once

#include <span>

#include "harness/test_record.hpp"

namespace scan_enumeration {

// The four test records, in ascending byte order of their names.
std::span<const harness::TestRecord> registry();

}  // namespace scan_enumeration
