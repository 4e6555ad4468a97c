// Which registry records a run or a listing takes.
#pragma once

#include <span>
#include <vector>

#include "harness/test_record.hpp"
#include "options/run_config.hpp"

namespace harness {

// The selected records, in registry order, as copies whose ignore mark the configuration may
// have cleared.
std::vector<TestRecord> select_tests(const RunConfig& config, std::span<const TestRecord> registry);

}  // namespace harness
