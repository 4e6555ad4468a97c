// The command-line grammar and the values the options set, on command lines that are accepted.
#include <gtest/gtest.h>

#include <functional>

#include "option_fixture.hpp"

namespace {

using harness::ColourMode;
using harness::RunConfig;
using harness::RunIgnored;
using option_tests::parse;
using option_tests::unstable_permitted;

// States the expected result as a change to a default RunConfig. The fields a case does not
// mention are compared too, so an option that sets something extra fails its case.
struct AcceptedCase {
    // Holds the arguments without a program name: the first element is already parsed as a filter
    // or an option.
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    // Must hold a callable, since invoking an empty std::function throws. A case that expects the
    // defaults passes no_change.
    std::function<void(RunConfig&)> change_from_default;
};

// Prints the arguments alone, quoted so that an empty one is visible. The function member has no
// readable form, and without this overload GoogleTest would fall back to dumping the bytes of the
// struct.
void PrintTo(const AcceptedCase& c, std::ostream* out) {
    for (const std::string& argument : c.arguments) {
        *out << '"' << argument << "\" ";
    }
}

class AcceptedCommandLine : public testing::TestWithParam<AcceptedCase> {};

// Compares the whole stage result and not just a configuration, so a command line that wrongly
// ends in an error or a help request fails here as well.
TEST_P(AcceptedCommandLine, GivesTheRunConfiguration) {
    const AcceptedCase& c = GetParam();
    RunConfig expected;
    c.change_from_default(expected);
    EXPECT_EQ(parse(c.arguments, c.environment), harness::OptionStageResult(expected));
}

// For command lines that leave the configuration at its defaults, either because they name a
// default value, as "--color=auto" does, or because the option has no effect on RunConfig.
const auto no_change = [](RunConfig&) {};

// Positional arguments. With no arguments at all, the result is the default configuration.
INSTANTIATE_TEST_SUITE_P(
    Filters, AcceptedCommandLine,
    testing::Values(AcceptedCase{{}, {}, no_change},
                    // An empty argument and a lone "-" are filters, and filters keep their order.
                    AcceptedCase{{"b", "", "-", "a"},
                                 {},
                                 [](RunConfig& c) {
                                     c.filters = {"b", "", "-", "a"};
                                 }},
                    AcceptedCase{{"git", "--list", "roots"},
                                 {},
                                 [](RunConfig& c) {
                                     // An option between two filters does not end the list: both
                                     // words are kept, in order, and "--list" still takes effect.
                                     c.filters = {"git", "roots"};
                                     c.list = true;
                                 }},
                    // "--" is dropped and everything after it is a filter.
                    AcceptedCase{{"--", "--list", "-x", "--"},
                                 {},
                                 [](RunConfig& c) {
                                     // Only the first "--" is a separator. The second one comes
                                     // after it and so is itself the third filter.
                                     c.filters = {"--list", "-x", "--"};
                                 }},
                    AcceptedCase{{"a", "--", "b"}, {}, [](RunConfig& c) {
                                     // Filters from both sides of the separator end up in one
                                     // list, in command-line order.
                                     c.filters = {"a", "b"};
                                 }}));

// Options written in full, with the value either in the next argument or after "=". An empty value
// is still a value: "--logfile=" sets the optional to "" and does not leave it unset. Numbers may
// carry a plus sign or leading zeros and are read as decimal, so "0012" is 12 and not octal 10.
INSTANTIATE_TEST_SUITE_P(
    Values, AcceptedCommandLine,
    testing::Values(
        // A value comes from the next argument whatever it looks like.
        AcceptedCase{{"--skip", "--exact"}, {}, [](RunConfig& c) { c.skip = {"--exact"}; }},
        AcceptedCase{{"--logfile", "--"}, {}, [](RunConfig& c) { c.logfile = "--"; }},
        AcceptedCase{{"--logfile", "-h"}, {}, [](RunConfig& c) { c.logfile = "-h"; }},
        AcceptedCase{{"--logfile=out.log"}, {}, [](RunConfig& c) { c.logfile = "out.log"; }},
        AcceptedCase{{"--logfile="}, {}, [](RunConfig& c) { c.logfile = ""; }},
        // Only the first "=" separates the value.
        AcceptedCase{{"--skip=a=b"}, {}, [](RunConfig& c) { c.skip = {"a=b"}; }},
        AcceptedCase{{"--skip", "a", "x", "--skip=b", "--skip", "a"},
                     {},
                     [](RunConfig& c) {
                         // "--skip" may be repeated and mixes both ways of giving its value. The
                         // repeated "a" is kept, and "x" is a filter because the first "--skip"
                         // has already taken its one value.
                         c.skip = {"a", "b", "a"};
                         c.filters = {"x"};
                     }},
        AcceptedCase{{"--exact"}, {}, [](RunConfig& c) { c.filter_exact = true; }},
        AcceptedCase{
            {"--include-ignored"}, {}, [](RunConfig& c) { c.run_ignored = RunIgnored::yes; }},
        AcceptedCase{{"--ignored"}, {}, [](RunConfig& c) { c.run_ignored = RunIgnored::only; }},
        AcceptedCase{{"--test"}, {}, no_change},
        AcceptedCase{{"--bench"},
                     {},
                     [](RunConfig& c) {
                         // "--bench" alone turns the tests off. With "--test" beside it, as in the
                         // next case, run_tests stays at its default of true and only
                         // bench_benchmarks changes.
                         c.run_tests = false;
                         c.bench_benchmarks = true;
                     }},
        AcceptedCase{{"--bench", "--test"}, {}, [](RunConfig& c) { c.bench_benchmarks = true; }},
        AcceptedCase{{"--show-output"}, {}, [](RunConfig& c) { c.show_output = true; }},
        AcceptedCase{{"--no-capture"}, {}, [](RunConfig& c) { c.nocapture = true; }},
        AcceptedCase{{"--nocapture"}, {}, [](RunConfig& c) { c.nocapture = true; }},
        // Two different spellings are two options, so neither is repeated.
        AcceptedCase{{"--nocapture", "--no-capture"}, {}, [](RunConfig& c) { c.nocapture = true; }},
        AcceptedCase{{"--test-threads", "+4"}, {}, [](RunConfig& c) { c.test_threads = 4; }},
        AcceptedCase{{"--test-threads=0012"}, {}, [](RunConfig& c) { c.test_threads = 12; }},
        AcceptedCase{
            {"--color", "always"}, {}, [](RunConfig& c) { c.colour = ColourMode::always; }},
        AcceptedCase{{"--color=never"}, {}, [](RunConfig& c) { c.colour = ColourMode::never; }},
        AcceptedCase{{"--color=auto"}, {}, no_change},
        AcceptedCase{{"--format=terse"}, {}, [](RunConfig& c) { c.format = "terse"; }},
        AcceptedCase{{"--format", "pretty"}, {}, no_change}));

// Single-letter options and their long equivalents. "-q" has no field of its own and shows only as
// the "terse" format, which is why an explicit "--format pretty" brings the result back to the
// default. The cases with "-Z" also supply the permitting environment variable.
INSTANTIATE_TEST_SUITE_P(
    ShortForms, AcceptedCommandLine,
    testing::Values(
        AcceptedCase{{"-q"}, {}, [](RunConfig& c) { c.format = "terse"; }},
        // A long name of one character names the short option of that letter.
        AcceptedCase{{"--q"}, {}, [](RunConfig& c) { c.format = "terse"; }},
        // An explicit format wins over -q, in either order.
        AcceptedCase{{"-q", "--format", "pretty"}, {}, no_change},
        AcceptedCase{{"--format=pretty", "--quiet"}, {}, no_change},
        // The four equal spellings of -Z, and a group ending in a letter that takes a value.
        AcceptedCase{{"-Zunstable-options", "--format=json"},
                     unstable_permitted(),
                     [](RunConfig& c) { c.format = "json"; }},
        AcceptedCase{{"-Z", "unstable-options", "--format=json"},
                     unstable_permitted(),
                     [](RunConfig& c) { c.format = "json"; }},
        AcceptedCase{{"--Z", "unstable-options", "--format=json"},
                     unstable_permitted(),
                     [](RunConfig& c) { c.format = "json"; }},
        AcceptedCase{{"--Z=unstable-options", "--format=junit"},
                     unstable_permitted(),
                     [](RunConfig& c) { c.format = "junit"; }},
        AcceptedCase{{"-qZ", "unstable-options", "--fail-fast"},
                     unstable_permitted(),
                     [](RunConfig& c) {
                         // In "-qZ" the q is handled as a flag of its own. Z ends the group with
                         // nothing after it, so its value is the next argument.
                         c.format = "terse";
                         c.fail_fast = true;
                     }},
        AcceptedCase{{"-qZunstable-options", "--exclude-should-fail"},
                     unstable_permitted(),
                     [](RunConfig& c) {
                         // Here the rest of the group after Z is its value, so
                         // "-qZunstable-options" reads as q followed by Z with "unstable-options".
                         c.format = "terse";
                         c.exclude_should_fail = true;
                     }},
        // TEST_ALLOW_UNSTABLE counts as set whatever its value, the empty one included.
        AcceptedCase{{"-Z", "unstable-options", "--force-run-in-process"},
                     {{"TEST_ALLOW_UNSTABLE", ""}},
                     no_change}));

// Help takes the place of a configuration wherever it stands: first or last in a group of letters,
// or between a filter and another option.
TEST(HelpRequest, EveryFormOfHelpAsksForTheHelpText) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"-h"}, {"--help"}, {"--h"}, {"-hq"}, {"-qh"}, {"filter", "--help", "--list"}}) {
        // A non-fatal check, so one failing form does not hide those after it. The streamed
        // arguments tell which form failed.
        EXPECT_EQ(parse(arguments), harness::OptionStageResult(harness::HelpRequested{}))
            << testing::PrintToString(arguments);
    }
}

}  // namespace
