// The suite against stand-in checkers that get scenarios wrong: each wrong answer fails exactly
// the scenario it concerns, with that scenario's exact failure message.
#include <gtest/gtest.h>

#include "suite_run.hpp"
#include "temporary_folder.hpp"

namespace selftest {
namespace {

struct BrokenChecker {
    // Selects the suite build to run and also becomes the name of the parameterized test, so it
    // must be unique and hold only letters, digits and underscores.
    const char* checker;
    // The failure message of each test in registry order; nullptr where the test passes.
    std::array<const char*, 4> failures;
};

class BrokenCheckers : public testing::TestWithParam<BrokenChecker> {};

TEST_P(BrokenCheckers, FailTheirScenariosWithTheExactMessages) {
    TemporaryFolder temp;
    SuiteRun run = run_suite(stand_in_suite(GetParam().checker), temp.path());
    EXPECT_EQ(run.result.status, 101) << run.result.out << run.result.err;
    // The index pairs a test name with its slot in the row, so reordering suite_tests means
    // reordering every row, and a fifth test needs a larger array.
    for (std::size_t i = 0; i < suite_tests.size(); ++i) {
        SCOPED_TRACE(suite_tests[i]);
        const char* expected = GetParam().failures[i];
        EXPECT_EQ(run.outcome(suite_tests[i]), expected ? "FAILED" : "ok");
        if (expected) {
            // The whole message is compared, not a part of it, so a change of spacing or quoting
            // in the suite's output fails here too.
            EXPECT_EQ(run.failure_message(suite_tests[i]), expected) << run.result.out;
        } else {
            // A passing test must have no message at all; an empty one would still differ from
            // nullopt.
            EXPECT_EQ(run.failure_message(suite_tests[i]), std::nullopt);
        }
    }
}

// Error 13 is EACCES: the file is there but may not be executed. The checker never starts, so all
// four tests fail with this same text.
constexpr const char* not_started_13 =
    R"(run binary: Os { code: 13, kind: PermissionDenied, message: "Permission denied" })";
// Error 2 is ENOENT: there is no file at the checker's path.
constexpr const char* not_started_2 =
    R"(run binary: Os { code: 2, kind: NotFound, message: "No such file or directory" })";
// Empty output ends before any value begins, hence column 0. The three tests that parse JSON share
// this message; the fourth quotes the checker's output after "got:" instead.
constexpr const char* nothing_printed =
    "parse json (EOF while parsing a value at line 1 column 0): stdout= stderr=ferrule: nothing "
    "to report\n";

INSTANTIATE_TEST_SUITE_P(
    Checkers, BrokenCheckers,
    testing::Values(
        BrokenChecker{"wrong_evidence_path",
                      {"assertion `left == right` failed\n  left: String(\"build/junk.md\")\n "
                       "right: \"CMakeLists.txt\"",
                       nullptr, nullptr, nullptr}},
        BrokenChecker{"missing_evidence",
                      {"assertion `left == right` failed\n  left: Null\n right: "
                       "\"CMakeLists.txt\"",
                       nullptr, "evidence array", nullptr}},
        BrokenChecker{"build_finding",
                      {"gitignored tree must contribute no findings, got [\"build\", "
                       "\"BUILD/x.c\", \"build/vendored.c\"]",
                       nullptr, nullptr, nullptr}},
        BrokenChecker{"no_build_finding",
                      {nullptr,
                       "git = \"off\" must walk the ignored tree, got [\"build\", "
                       "\"Build/junk.md\", \"CMakeLists.txt\"]",
                       nullptr, nullptr}},
        BrokenChecker{"no_findings_list",
                      {"findings array", "git = \"off\" must walk the ignored tree, got []",
                       nullptr, nullptr}},
        BrokenChecker{"duplicate_evidence",
                      {nullptr, nullptr,
                       "assertion `left == right` failed: nested roots must not duplicate "
                       "evidence: [Object {\"line\": Number(1), \"path\": "
                       "String(\"src/lib.rs\")}, Object {\"line\": Number(1), \"path\": "
                       "String(\"./src/lib.rs\")}]\n  left: 2\n right: 1",
                       nullptr}},
        BrokenChecker{"accepts_unknown_strategy",
                      {nullptr, nullptr, nullptr,
                       "assertion `left != right` failed\n  left: Some(0)\n right: Some(0)"}},
        BrokenChecker{"prints_nothing",
                      {nothing_printed, nothing_printed, nothing_printed,
                       "got: ferrule: nothing to report\n"}},
        BrokenChecker{"not_json",
                      {"parse json (trailing characters at line 2 column 1): "
                       "stdout={\"findings\": []}\nx stderr=",
                       "parse json (expected value at line 1 column 1): stdout=all good\n "
                       "stderr=",
                       nullptr, nullptr}},
        BrokenChecker{"invalid_utf8",
                      {"parse json (expected value at line 1 column 1): stdout=\uFFFD{} "
                       "stderr=caf\uFFFD\n",
                       "parse json (invalid unicode code point at line 1 column 31): "
                       "stdout={\"findings\": [{\"path\": \"build/\uFFFD\"}]} stderr=",
                       nullptr, "got: manifest_error \uFFFD\uFFFD\uFFFD\ngit 'track\uFFFD"}},
        BrokenChecker{"not_executable",
                      {not_started_13, not_started_13, not_started_13, not_started_13}},
        BrokenChecker{"missing_checker",
                      {not_started_2, not_started_2, not_started_2, not_started_2}}),
    [](const auto& info) { return std::string(info.param.checker); });

}  // namespace
}  // namespace selftest
