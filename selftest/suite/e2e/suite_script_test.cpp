// scripts/suite.sh: builds the suite in a folder of its own for each checker, runs it against that
// checker, leaves every other build folder as it was and prints nothing but the suite's report on
// standard output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "harness_command.hpp"
#include "suite_run.hpp"
#include "temporary_folder.hpp"

namespace selftest {
namespace {

using testing::HasSubstr;

const std::filesystem::path source_dir = PROJECT_SOURCE_DIR;

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The cache of every build folder below build/ that is not one of the script's own.
std::map<std::string, std::string> other_build_caches() {
    std::map<std::string, std::string> caches;
    for (const auto& entry : std::filesystem::directory_iterator(source_dir / "build")) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("suite-") &&
            std::filesystem::exists(entry.path() / "CMakeCache.txt")) {
            caches[name] = read_file(entry.path() / "CMakeCache.txt");
        }
    }
    return caches;
}

ChildResult run_script(const std::vector<std::string>& arguments,
                       std::map<std::string, std::optional<std::string>> environment) {
    std::vector<std::string> command = {(source_dir / "scripts/suite.sh").string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_child(harness_command("/bin/bash", command, environment));
}

std::string xpath(const std::filesystem::path& document, const std::string& expression) {
    ChildResult query =
        run_child({.program = "/usr/bin/xmllint",
                   .arguments = {"--xpath", "string(" + expression + ")", document.string()}});
    EXPECT_EQ(query.status, 0) << query.err;
    return query.out;
}

// A checker that gets one scenario wrong: a false green would show here.
TEST(SuiteScript, ChosenCheckerRunsInAFolderOfItsOwnAndOnlyItsReportIsPrinted) {
    TemporaryFolder temp;
    const std::string checker = (source_dir / "selftest/suite/checkers/build_finding.sh").string();
    const auto before = other_build_caches();
    ChildResult run = run_script({"-Z", "unstable-options", "--format", "junit"},
                                 {{"FERRULE_EXECUTABLE", checker},
                                  {"TEST_ALLOW_UNSTABLE", "1"},
                                  {"TMPDIR", temp.path().string()}});
    EXPECT_EQ(run.status, 101) << run.out << run.err;
    EXPECT_THAT(run.err, HasSubstr("-- scan_enumeration: checker " + checker + "\n"));

    const std::filesystem::path report = temp.path() / "report.xml";
    std::ofstream(report) << run.out;
    ChildResult check =
        run_child({.program = "/usr/bin/xmllint", .arguments = {"--noout", report.string()}});
    EXPECT_EQ(check.status, 0) << check.err << run.out;
    EXPECT_EQ(xpath(report, "count(//testcase)"), "4\n");
    EXPECT_EQ(xpath(report, "//testcase[failure]/@name"), std::string(suite_tests[0]) + "\n");
    EXPECT_EQ(other_build_caches(), before);
}

TEST(SuiteScript, RelativeCheckerPathStopsBeforeAnythingRuns) {
    ChildResult run = run_script({}, {{"FERRULE_EXECUTABLE", "bin/ferrule"}});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(
        run.err,
        HasSubstr("scan_enumeration: checker is not an absolute path:\n\n    bin/ferrule\n"));
}

}  // namespace
}  // namespace selftest
