// The CTest tests of the builds of the suite: each test each build lists is a CTest test of its own
// with the time-out, and a checker that never answers is ended by CTest's time-out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "json/reader.hpp"
#include "suite_run.hpp"
#include "temporary_folder.hpp"

namespace selftest {
namespace {

using testing::Contains;
using testing::ContainsRegex;
using testing::HasSubstr;

// The first test compares what CTest lists for this project's build tree with the suite and test
// names it expects; the second runs CTest over a test file written on the spot. ctest_entries()
// turns the JSON listing into a map from test name to Entry, and the key "suite/test" ties that
// listing to suite_tests. Lists and texts that are absent from the JSON count as empty, so a
// listing of another shape shows up as a missing entry or time-out.
struct Entry {
    // Empty when no numeric TIMEOUT property was read; an empty optional equals no number, so the
    // expectation on it fails.
    std::optional<double> timeout;
    std::vector<std::string> labels;
};

// The tests this project's build tree holds, as `ctest -N` shows them, by name.
std::map<std::string, Entry> ctest_entries() {
    // -N lists without running anything, so the listing cannot start the very test that asks for
    // it.
    ChildResult listing =
        run_child({.program = CTEST_COMMAND,
                   .arguments = {"--test-dir", PROJECT_BINARY_DIR, "-N", "--show-only=json-v1"}});
    EXPECT_EQ(listing.status, 0) << listing.err;
    auto document = json::parse(listing.out);
    // The function returns a value, so ASSERT_* cannot be used here; the empty map makes the
    // caller's first lookup fail.
    if (!document) {
        ADD_FAILURE() << "ctest -N printed no JSON document:\n" << listing.out;
        return {};
    }
    std::map<std::string, Entry> entries;
    for (const json::Value& test :
         document.value()["tests"].as_list().value_or(std::span<const json::Value>{})) {
        Entry entry;
        for (const json::Value& property :
             test["properties"].as_list().value_or(std::span<const json::Value>{})) {
            if (property["name"] == "TIMEOUT") {
                if (auto number = property["value"].as_number()) {
                    // The number is held as one of several types; as a double, 60 and 60.0 compare
                    // equal to what std::stod() gives.
                    entry.timeout =
                        std::visit([](auto n) { return static_cast<double>(n); }, number->held());
                }
            } else if (property["name"] == "LABELS") {
                for (const json::Value& label :
                     property["value"].as_list().value_or(std::span<const json::Value>{})) {
                    entry.labels.emplace_back(label.as_text().value_or(""));
                }
            }
        }
        // A name listed twice keeps its last entry.
        entries[std::string(test["name"].as_text().value_or(""))] = entry;
    }
    return entries;
}

TEST(CTestEntries, EachTestOfEachBuildIsListedWithTheTimeOut) {
    const std::map<std::string, Entry> entries = ctest_entries();
    std::vector<std::string> suites = {BUNDLED_SUITE_NAME};
    for (const char* stand_in :
         {"accepts_unknown_strategy", "build_finding", "duplicate_evidence", "invalid_utf8",
          "missing_evidence", "no_build_finding", "no_findings_list", "not_executable", "not_json",
          "prints_nothing", "wrong_evidence_path", "missing_checker", "odd_path"}) {
        // "not_json" becomes "scan_enumeration_with_not_json", the part of the CTest name before
        // the slash.
        suites.push_back(std::string("scan_enumeration_with_") + stand_in);
    }
    for (const std::string& suite : suites) {
        for (std::string_view test : suite_tests) {
            const std::string name = suite + "/" + std::string(test);
            SCOPED_TRACE(name);
            const auto found = entries.find(name);
            // Must stop the test here: the lines below dereference `found`.
            ASSERT_NE(found, entries.end());
            EXPECT_EQ(found->second.timeout, std::stod(SCAN_ENUMERATION_TEST_TIMEOUT));
            EXPECT_THAT(found->second.labels, Contains("scan_enumeration"));
        }
    }
}

TEST(CTestEntries, ACheckerThatNeverAnswersIsEndedByTheTimeOut) {
    TemporaryFolder temp;
    std::filesystem::create_directory(temp.path() / "scratch");
    const std::string tests_file = (temp.path() / "silent_tests.cmake").string();
    // The stream is a temporary, so the file is closed before CTest reads it. Bracket arguments
    // keep backslashes, quotes and "$" in paths as they are. The call writes `tests_file`, which
    // the last line then includes, so their order matters.
    std::ofstream(temp.path() / "CTestTestfile.cmake")
        << "include([==[" << HARNESS_DISCOVERY_MODULE << "]==])\n"
        << "harness_write_discovered_tests(CMAKE [==[" << CMAKE_COMMAND
        << "]==] SUITE silent EXECUTABLE [==[" << stand_in_suite("silent_checker")
        << "]==] OUTPUT [==[" << tests_file
        << "]==] TIMEOUT 2 DISCOVERY_TIMEOUT 60 ENVIRONMENT [==[TMPDIR="
        << (temp.path() / "scratch").string() << "]==])\n"
        << "include([==[" << tests_file << "]==])\n";
    ChildResult run =
        run_child({.program = CTEST_COMMAND,
                   .arguments = {"--test-dir", temp.path().string(), "-R", "git_off"}});
    EXPECT_NE(run.status, 0);
    // CTest pads the name with dots up to the result, hence the run of dots before "***Timeout".
    EXPECT_THAT(run.out, ContainsRegex("silent/git_off_walks_the_filesystem_inside_a_work_tree "
                                       "\\.*\\*\\*\\*Timeout"));
    EXPECT_THAT(run.out, HasSubstr("0% tests passed, 1 tests failed out of 1"));
}

}  // namespace
}  // namespace selftest
