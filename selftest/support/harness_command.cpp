#include "harness_command.hpp"

namespace selftest {

ChildCommand harness_command(const std::string& program, const std::vector<std::string>& arguments,
                             const std::map<std::string, std::optional<std::string>>& environment) {
    ChildCommand command;
    command.program = program;
    command.arguments = arguments;
    for (const char* name :
         {"BACKTRACE", "TERM", "MSYSCON", "TEST_THREADS", "TEST_NOCAPTURE", "TEST_SHUFFLE",
          "TEST_SHUFFLE_SEED", "TEST_TIME_UNIT", "TEST_TIME_INTEGRATION", "TEST_TIME_DOCTEST",
          "TEST_ALLOW_UNSTABLE", "TEST_JUNIT_FILE", "TEST_JSON_FILE", "TEST_HARD_TIMEOUT",
          // What test engines set for the run of this program itself.
          "TEST_TOTAL_SHARDS", "TEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX",
          "TEST_SHARD_STATUS_FILE", "GTEST_SHARD_STATUS_FILE", "BAZEL_TEST", "XML_OUTPUT_FILE",
          "TEST_PREMATURE_EXIT_FILE", "TESTBRIDGE_TEST_ONLY", "TESTBRIDGE_TEST_RUNNER_FAIL_FAST"}) {
        command.environment[name] = std::nullopt;
    }
    for (const auto& [name, value] : environment) {
        command.environment[name] = value;
    }
    return command;
}

}  // namespace selftest
