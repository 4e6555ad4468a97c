// The command line of a whole executable: option errors, help, listing and the environment.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixture_run.hpp"
#include "temporary_folder.hpp"

namespace selftest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using Environment = std::map<std::string, std::optional<std::string>>;

// This only permits the unstable-options mode. A run must also pass -Z unstable-options to turn it
// on, which is why "--format json" with this environment alone is still refused below.
const Environment unstable = {{"TEST_ALLOW_UNSTABLE", "1"}};

// One refused command line: its arguments, the environment it runs under, and the text expected
// between "error: " and the line end.
struct OptionErrorCase {
    std::vector<std::string> arguments;
    Environment environment;
    const char* message;
};

// Neighbouring cases separate the checks. An empty count and "-1" fail to parse, each with its own
// cause, while "0" and "00" parse and are refused for their value.
TEST(CommandLine, OptionErrorsPrintOneLineAndNothingElse) {
    // An unknown option is refused even next to -h, because parsing comes before help. The next
    // test shows that help in turn comes before the check of values.
    const std::vector<OptionErrorCase> cases = {
        {{"--test-threads", "0"}, {}, "argument for --test-threads must not be 0"},
        {{"--test-threads=00"}, {}, "argument for --test-threads must not be 0"},
        {{"--test-threads="},
         {},
         "argument for --test-threads must be a number > 0 (error: cannot parse integer from "
         "empty string)"},
        {{"--test-threads", "-1"},
         {},
         "argument for --test-threads must be a number > 0 (error: invalid digit found in "
         "string)"},
        {{"--color=Always"},
         {},
         "argument for --color must be auto, always, or never (was Always)"},
        {{"--format=xml"},
         {},
         "argument for --format must be pretty, terse, json or junit (was xml)"},
        {{"--format", "json"},
         unstable,
         "the format \"json\" is accepted only in the unstable-options mode; turn that mode on "
         "with -Z unstable-options"},
        {{"--shuffle"},
         {},
         "the flag \"shuffle\" is accepted only in the unstable-options mode; turn that mode on "
         "with -Z unstable-options"},
        {{"-Z", "unstable-options"},
         {},
         "the option \"Z\" is accepted only when the unstable-options mode is permitted, which "
         "setting TEST_ALLOW_UNSTABLE does"},
        {{"-Z", "other"}, unstable, "Unrecognized option to `Z`"},
        {{"--list", "--list"}, {}, "Option 'list' given more than once"},
        {{"-q", "--quiet"}, {}, "Option 'quiet' given more than once"},
        {{"--list=yes"}, {}, "Option 'list' does not take an argument"},
        {{"--format"}, {}, "Argument to option 'format' missing"},
        {{"-x"}, {}, "Unrecognized option: 'x'"},
        {{"--bogus=1"}, {}, "Unrecognized option: 'bogus'"},
        {{"-h", "--bogus"}, {}, "Unrecognized option: 'bogus'"},
        {{"--include-ignored", "--ignored"},
         {},
         "the options --include-ignored and --ignored are mutually exclusive"},
        // The first error by the order of checks wins.
        {{"--color=x", "--test-threads=0"}, {}, "argument for --test-threads must not be 0"},
    };
    for (const OptionErrorCase& c : cases) {
        TemporaryFolder folder;
        std::string path = folder.path() / "log.txt";
        std::vector<std::string> arguments = c.arguments;
        // The log file option goes in front, not at the end: the case {"--format"} must stay last
        // on the command line, or it would take "--logfile" as its argument.
        arguments.insert(arguments.begin(), {"--logfile", path});
        ChildResult run = run_fixture_suite(arguments, c.environment);
        EXPECT_EQ(run.err, "error: " + std::string(c.message) + "\n") << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(run.status, 101) << c.message;
        // Options are checked before the log file is created, so a refused command line leaves no
        // file behind.
        EXPECT_FALSE(std::filesystem::exists(path)) << c.message;
    }
}

// A thread count of 0 is an error on its own, yet with -h the run prints the help and ends with
// status 0.
TEST(CommandLine, HelpWinsOverLaterValidationErrors) {
    ChildResult run = run_fixture_suite({"-h", "--test-threads", "0"});
    EXPECT_THAT(run.out, StartsWith("Usage: " + std::string(FIXTURE_SUITE_PATH) +
                                    " [OPTIONS] [FILTERS...]\n\nOptions:\n"));
    EXPECT_THAT(run.out, HasSubstr("\n    -h, --help          Display this message\n"));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    // Short flags can share one dash, and -q does not alter the help text.
    ChildResult grouped = run_fixture_suite({"-hq"});
    EXPECT_EQ(grouped.out, run.out);
}

TEST(CommandLine, HelpThatCannotBeWrittenIsAFailureOfTheMainThread) {
    ChildCommand command = fixture_suite({"--help"});
    // /dev/full can be opened, but writes to it fail with error 28 (ENOSPC), so the failure comes
    // from printing and not from opening.
    command.stdout_file = "/dev/full";
    ChildResult run = run_child(command);
    EXPECT_THAT(run.err, HasSubstr("\nfailed printing to stdout: Os { code: 28, kind: StorageFull, "
                                   "message: \"No space left on device\" }\n"));
    // The thread number is masked, and the text after "harness/src/" is left open, so moving the
    // failing call does not break this test.
    EXPECT_THAT(normalized(run.err), StartsWith("\nthread 'main' (N) failed at harness/src/"));
    EXPECT_EQ(run.status, 101);
}

TEST(CommandLine, ListingForms) {
    ChildResult pretty = run_fixture_suite({"--list", "--exact", "passes", "integration_passes"});
    // The filters were given in the opposite order, so the listing does not follow the command
    // line.
    EXPECT_EQ(pretty.out, "integration_passes: test\npasses: test\n\n2 tests, 0 benchmarks\n");
    EXPECT_EQ(pretty.status, 0);

    ChildResult one = run_fixture_suite({"--list", "--exact", "passes"});
    EXPECT_EQ(one.out, "passes: test\n\n1 test, 0 benchmarks\n");

    ChildResult junit = run_fixture_suite(
        {"-Z", "unstable-options", "--format", "junit", "--list", "--exact", "passes"}, unstable);
    // The junit format has no listing of its own: the result equals the pretty one.
    EXPECT_EQ(junit.out, one.out);

    ChildResult terse =
        run_fixture_suite({"--list", "-q", "--exact", "passes", "integration_passes"});
    // -q drops both the blank line and the totals.
    EXPECT_EQ(terse.out, "integration_passes: test\npasses: test\n");

    ChildResult none = run_fixture_suite({"--list", "--ignored", "--exact", "passes"});
    // "passes" is not an ignored test, so --ignored leaves nothing to list. The blank line before
    // the totals disappears with the names.
    EXPECT_EQ(none.out, "0 tests, 0 benchmarks\n");
}

// "abc" would end an ordinary run with status 101. A listing starts no test threads, so the bad
// value has to go unnoticed.
TEST(CommandLine, ListingNeverReadsTheThreadCount) {
    ChildResult run = run_fixture_suite({"--list", "--exact", "passes"}, {{"TEST_THREADS", "abc"}});
    EXPECT_EQ(run.out, "passes: test\n\n1 test, 0 benchmarks\n");
    EXPECT_EQ(run.status, 0);
    // This one does run the test, but the option takes the place of the variable, which is then
    // not parsed either.
    ChildResult with_option =
        run_fixture_suite({"--test-threads", "2", "--exact", "passes"}, {{"TEST_THREADS", "abc"}});
    EXPECT_EQ(with_option.status, 0);
}

TEST(CommandLine, ListingWithALogFile) {
    TemporaryFolder folder;
    std::string path = folder.path() / "log.txt";
    ChildResult run =
        run_fixture_suite({"--list", "--logfile", path, "--exact", "passes", "integration_passes"});
    // The warning has no line end of its own, so the first name follows it directly. In an
    // ordinary run the line break that opens the report separates the two.
    EXPECT_EQ(run.out,
              "warning: `--logfile` is deprecatedintegration_passes: test\npasses: test\n\n2 "
              "tests, 0 benchmarks\n");
    std::ifstream file(path);
    std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The log puts the kind before the name, the reverse of the console listing, and has no
    // totals.
    EXPECT_EQ(log, "test integration_passes\ntest passes\n");
}

TEST(CommandLine, DoubleDashMakesTheRestFilters) {
    ChildResult run = run_fixture_suite({"--", "--list"});
    // "running 0 tests" shows that a run took place, not a listing: "--list" became a name filter,
    // and it matches no test.
    EXPECT_THAT(normalized(run.out), HasSubstr("\nrunning 0 tests\n"));
    EXPECT_THAT(normalized(run.out), HasSubstr(filtered_out(0) + " filtered out"));
    EXPECT_EQ(run.status, 0);
}

// Were "--exact" read as an option here, only "passes" would be selected and integration_passes
// would not appear.
TEST(CommandLine, SkipTakesTheNextArgumentWhateverItLooksLike) {
    ChildResult run = run_fixture_suite({"--skip", "--exact", "--test-threads", "1", "passes"});
    // "--exact" is a skip filter, so "passes" matches by substring.
    EXPECT_THAT(run.out, HasSubstr("test integration_passes ... ok\n"));
}

TEST(CommandLine, CaptureFromTheEnvironment) {
    // The value is not read as a truth word: "false" and the empty string turn capture off just as
    // "1" does. Of the values tried here, only "0" leaves it on.
    for (const char* value : {"1", "false", ""}) {
        ChildResult off =
            run_fixture_suite({"--exact", "prints::to_both_streams"}, {{"TEST_NOCAPTURE", value}});
        EXPECT_THAT(off.out, HasSubstr("to standard output\n")) << value;
        EXPECT_EQ(off.err, "to standard error\n") << value;
    }
    ChildResult on =
        run_fixture_suite({"--exact", "prints::to_both_streams"}, {{"TEST_NOCAPTURE", "0"}});
    // With capture on, a passing test's output is dropped from both streams.
    EXPECT_EQ(on.err, "");
    EXPECT_THAT(on.out, Not(HasSubstr("to standard output")));
}

TEST(CommandLine, BadEnvironmentValuesAreFailuresOfTheMainThread) {
    // TEST_ALLOW_UNSTABLE is empty here and still permits the mode. Otherwise the run would stop
    // at the error about option "Z" and not reach the seed.
    ChildResult seed =
        run_fixture_suite({"-Z", "unstable-options", "passes"},
                          {{"TEST_ALLOW_UNSTABLE", ""}, {"TEST_SHUFFLE_SEED", "abc"}});
    EXPECT_EQ(seed.out, "");
    EXPECT_THAT(normalized(seed.err), testing::MatchesRegex("\nthread 'main' \\(N\\) failed at "
                                                            "harness/src/entry.cpp:[0-9]+:[0-9]+:\n"
                                                            "TEST_SHUFFLE_SEED is `abc`, should be "
                                                            "a number.\nnote: .*\n"));
    EXPECT_EQ(seed.status, 101);

    // Both numbers parse; what is refused is their order, since a warn time of 900 exceeds a
    // critical time of 100.
    ChildResult time =
        run_fixture_suite({"-Z", "unstable-options", "--report-time", "passes"},
                          {{"TEST_ALLOW_UNSTABLE", "1"}, {"TEST_TIME_INTEGRATION", "900,100"}});
    EXPECT_THAT(time.err, HasSubstr("\nTest execution warn time should be less or equal to the "
                                    "critical time\n"));
    EXPECT_EQ(time.status, 101);
}

TEST(CommandLine, ShuffleSeedFromTheEnvironmentOrdersTheRun) {
    ChildResult run =
        run_fixture_suite({"-Z", "unstable-options", "--test-threads", "1", "--exact", "passes",
                           "integration_passes"},
                          {{"TEST_ALLOW_UNSTABLE", "1"}, {"TEST_SHUFFLE_SEED", "+7"}});
    // The seed is shown as the parsed number, so "+7" is announced as 7.
    EXPECT_THAT(run.out, StartsWith("\nrunning 2 tests (shuffle seed: 7)\n"));
    ChildResult again =
        run_fixture_suite({"-Z", "unstable-options", "--test-threads", "1", "--exact", "passes",
                           "integration_passes", "--shuffle-seed", "7"},
                          unstable);
    // The same seed given as an option has to yield the same announcement and the same order.
    // Normalizing removes the run time, which differs between the two.
    EXPECT_EQ(normalized(again.out), normalized(run.out));
}

}  // namespace
}  // namespace selftest
