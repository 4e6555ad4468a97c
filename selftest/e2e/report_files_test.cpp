// The report files that TEST_JUNIT_FILE and TEST_JSON_FILE ask for: whatever the console's format,
// each file holds what its format prints for the same run and the console stays as it was; a
// stopped run leaves a whole junit document and every event written so far; a file that cannot be
// made stops the program before the run starts; a listing leaves the files alone.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "fixture_run.hpp"
#include "paced_child.hpp"
#include "report_checks.hpp"
#include "temporary_folder.hpp"

namespace selftest {
namespace {

using Environment = std::map<std::string, std::optional<std::string>>;

// One test each that passes, fails and is ignored, so a whole run of them ends with status 101.
const std::vector<std::string> selection = {
    "--test-threads", "1", "--exact", "passes", "fails::fail_test", "ignored_with_message"};

// The selection reported on the console in `format`.
std::vector<std::string> console_arguments(const std::string& format) {
    std::vector<std::string> arguments = selection;
    if (format != "pretty") {
        // The pretty format is used without any option, so its cases also show that the file
        // settings work without -Z unstable-options.
        arguments.insert(arguments.begin(), {"-Z", "unstable-options", "--format", format});
    }
    return arguments;
}

// What the console format needs, with `settings` added.
Environment console_environment(const std::string& format, Environment settings = {}) {
    if (format != "pretty") {
        settings.emplace("TEST_ALLOW_UNSTABLE", "1");
    }
    return settings;
}

std::string contents(const std::filesystem::path& path) {
    // A file that is not there gives an empty text, so a comparison with a document fails on it
    // too.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every name in the folder counts, temporary files too, and the set makes the order of the
// directory's entries irrelevant.
std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

struct FilesCase {
    std::string console;
    bool junit_file;
    bool json_file;
};

class ReportFiles : public testing::TestWithParam<FilesCase> {};

TEST_P(ReportFiles, HoldWhatTheirFormatPrintsAndLeaveTheConsoleAsItWas) {
    const FilesCase& c = GetParam();
    TemporaryFolder folder;
    const auto junit_path = folder.path() / "junit.xml";
    const auto json_path = folder.path() / "events.jsonl";
    Environment settings;
    // Grows along with the settings: the names that the folder must hold in the end, no more and
    // no fewer.
    std::set<std::string> files;
    if (c.junit_file) {
        // A file of an earlier run is replaced.
        std::ofstream(junit_path) << "the last run's report";
        settings.emplace("TEST_JUNIT_FILE", junit_path.string());
        files.insert("junit.xml");
    }
    if (c.json_file) {
        settings.emplace("TEST_JSON_FILE", json_path.string());
        files.insert("events.jsonl");
    }
    const ChildResult run =
        run_fixture_suite(console_arguments(c.console), console_environment(c.console, settings));
    // The same run without the file settings is the measure for the console, in output, standard
    // error and status.
    const ChildResult plain =
        run_fixture_suite(console_arguments(c.console), console_environment(c.console));
    EXPECT_EQ(normalized(run.out), normalized(plain.out));
    EXPECT_EQ(run.err, plain.err);
    EXPECT_EQ(run.status, 101);
    EXPECT_EQ(plain.status, 101);
    if (c.junit_file) {
        // The expected contents come from a further run with that format on the console, whatever
        // c.console is. Times may differ between the runs, hence normalized on both sides.
        const ChildResult junit =
            run_fixture_suite(console_arguments("junit"), console_environment("junit"));
        EXPECT_EQ(normalized(contents(junit_path)), normalized(junit.out));
    }
    if (c.json_file) {
        const ChildResult json =
            run_fixture_suite(console_arguments("json"), console_environment("json"));
        EXPECT_EQ(normalized(contents(json_path)), normalized(json.out));
    }
    // This also catches a temporary file left behind or a report that was not asked for.
    EXPECT_EQ(names_in(folder.path()), files);
}

// Each of three console formats with the junit file, the json file and both makes nine cases;
// FilesCase{"json", true, false} is named "json_junit_file".
INSTANTIATE_TEST_SUITE_P(
    ConsoleAndFiles, ReportFiles,
    testing::Values(FilesCase{"pretty", true, false}, FilesCase{"pretty", false, true},
                    FilesCase{"pretty", true, true}, FilesCase{"json", true, false},
                    FilesCase{"json", false, true}, FilesCase{"json", true, true},
                    FilesCase{"junit", true, false}, FilesCase{"junit", false, true},
                    FilesCase{"junit", true, true}),
    [](const auto& info) {
        return info.param.console + (info.param.junit_file ? "_junit_file" : "") +
               (info.param.json_file ? "_json_file" : "");
    });

// The parameterized tests register under "ConsoleAndFiles/ReportFiles", so this plain suite of the
// same name does not clash with their fixture class.
TEST(ReportFiles, EmptySettingsCountAsNotSet) {
    const ChildResult run =
        run_fixture_suite(selection, {{"TEST_JUNIT_FILE", ""}, {"TEST_JSON_FILE", ""}});
    const ChildResult plain = run_fixture_suite(selection);
    EXPECT_EQ(normalized(run.out), normalized(plain.out));
    EXPECT_EQ(run.err, plain.err);
    EXPECT_EQ(run.status, 101);
}

TEST(ReportFiles, AStoppedRunLeavesAWholeJunitDocumentAndTheEventsSoFar) {
    TemporaryFolder folder;
    const auto junit_path = folder.path() / "junit.xml";
    const auto json_path = folder.path() / "events.jsonl";
    // The files are looked at while the run still waits, which run_fixture_suite could not offer,
    // as it returns only with the result of an ended run.
    PacedChild child(fixture_suite(
        {"--test-threads", "1", "--include-ignored", "--exact", "passes", "waits_for_a_signal"},
        {{"TEST_JUNIT_FILE", junit_path.string()}, {"TEST_JSON_FILE", json_path.string()}}));
    // The files are written before the console: once the console names the waiting test, the
    // json file holds its start, and the junit document is still under its temporary name.
    ASSERT_TRUE(child.read_until("test waits_for_a_signal ... "));
    // The raw string holds real line feeds, so its lines start at the left margin: an indent would
    // become part of the text.
    const std::string events_so_far =
        R"({ "type": "suite", "event": "started", "test_count": 2 }
{ "type": "test", "event": "started", "name": "passes" }
{ "type": "test", "name": "passes", "event": "ok" }
{ "type": "test", "event": "started", "name": "waits_for_a_signal" }
)";
    EXPECT_EQ(contents(json_path), events_so_far);
    // The temporary name carries the process id: for id 4711 it is "junit.xml.4711.tmp".
    EXPECT_EQ(names_in(folder.path()),
              (std::set<std::string>{"events.jsonl",
                                     "junit.xml." + std::to_string(child.id()) + ".tmp"}));
    ASSERT_EQ(::kill(child.id(), SIGTERM), 0);
    const ChildResult run = child.finish();
    EXPECT_EQ(run.signal, SIGTERM);
    const std::string document = contents(junit_path);
    // The document counts both selected tests but lists only the finished one.
    EXPECT_EQ(document,
              R"(<?xml version="1.0" encoding="UTF-8"?><testsuites><testsuite name="test" )"
              R"(package="test" id="0" errors="0" failures="0" tests="2" skipped="0" >)"
              R"(<testcase classname="toplevel" name="passes" time="0"/><system-out/>)"
              "<system-err>run stopped by SIGTERM</system-err></testsuite></testsuites>\n");
    expect_valid_junit(document);
    // The same text as before the signal: the stop adds neither an event for the test cut off nor
    // one that ends the suite.
    EXPECT_EQ(contents(json_path), events_so_far);
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"events.jsonl", "junit.xml"}));
}

struct FileErrorCase {
    Environment settings;
    std::string message;
};

// A file that cannot be made, or whose first write fails, ends the program with status 101 before
// the run has printed anything; a junit file made before that leaves no temporary file behind.
TEST(ReportFiles, AFileThatCannotBeMadeStopsTheProgramBeforeTheRun) {
    TemporaryFolder folder;
    const std::string junit_path = (folder.path() / "junit.xml").string();
    // The ending shared by three of the messages: error 2, because the folder in the path does not
    // exist.
    const std::string not_found = R"(: Os { code: 2, kind: NotFound, message: "No such file or )"
                                  R"(directory" })"
                                  "\n";
    // The last two cases set a usable junit path beside a json path that fails, so they cover the
    // junit file made first. /dev/full can be opened but refuses every write with error 28, which
    // gives the "writing" message in place of the "creating" one.
    const std::vector<FileErrorCase> cases = {
        {{{"TEST_JUNIT_FILE", "/nonexistent-folder/junit.xml"}},
         "error: io error when creating TEST_JUNIT_FILE `/nonexistent-folder/junit.xml`" +
             not_found},
        {{{"TEST_JSON_FILE", "/nonexistent-folder/events.jsonl"}},
         "error: io error when creating TEST_JSON_FILE `/nonexistent-folder/events.jsonl`" +
             not_found},
        {{{"TEST_JUNIT_FILE", junit_path}, {"TEST_JSON_FILE", "/nonexistent-folder/events.jsonl"}},
         "error: io error when creating TEST_JSON_FILE `/nonexistent-folder/events.jsonl`" +
             not_found},
        {{{"TEST_JUNIT_FILE", junit_path}, {"TEST_JSON_FILE", "/dev/full"}},
         "error: io error when writing TEST_JSON_FILE `/dev/full`: Os { code: 28, kind: "
         "StorageFull, message: \"No space left on device\" }\n"},
    };
    for (const FileErrorCase& c : cases) {
        const ChildResult run = run_fixture_suite({"passes"}, c.settings);
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.status, 101) << c.message;
        // One folder serves all four cases, so a file left by one of them would also fail those
        // after it.
        EXPECT_TRUE(names_in(folder.path()).empty()) << c.message;
    }
}

TEST(ReportFiles, AListingLeavesThemAlone) {
    TemporaryFolder folder;
    // The two paths show different things: the junit file could be made, so the empty folder
    // proves that it was not; the json file could not, so status 0 proves that it was not even
    // tried.
    const ChildResult run =
        run_fixture_suite({"--list", "--exact", "passes"},
                          {{"TEST_JUNIT_FILE", (folder.path() / "junit.xml").string()},
                           {"TEST_JSON_FILE", "/nonexistent-folder/events.jsonl"}});
    EXPECT_EQ(run.out, "passes: test\n\n1 test, 0 benchmarks\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(names_in(folder.path()).empty());
}

}  // namespace
}  // namespace selftest
