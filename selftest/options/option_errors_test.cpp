// Every option error in its exact form, and the order in which the stage looks for them: when a
// command line holds two problems, the one examined first is the one reported.
#include <gtest/gtest.h>

#include "option_fixture.hpp"

namespace {

using harness::MainThreadFailure;
using harness::OptionError;
using harness::OptionStageResult;
using option_tests::parse;
using option_tests::unstable_permitted;

struct ErrorCase {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    // Holds the stage's full result and not just an OptionError, because some rows that combine
    // problems must end in HelpRequested or in a MainThreadFailure instead.
    OptionStageResult expected;
};

// Quotes each argument so that an empty one stays visible: {"--color", ""} prints as "--color" "".
// The environment is not printed, so the two --shuffle rows with and without permission look alike
// in a failure and are told apart by their test index.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    for (const std::string& argument : c.arguments) {
        *out << '"' << argument << "\" ";
    }
}

// Shared by several instantiations below, each with its own prefix (Grammar, Values, UnstableMode,
// Order). gtest needs those prefixes to be distinct within one suite.
class RejectedCommandLine : public testing::TestWithParam<ErrorCase> {};

TEST_P(RejectedCommandLine, ReportsTheFirstProblem) {
    const ErrorCase& c = GetParam();
    // Compares the kind of result as well as its text: an OptionError never equals a
    // MainThreadFailure, even with the same words.
    EXPECT_EQ(parse(c.arguments, c.environment), c.expected);
}

// Takes the name without its dashes, so refused_flag("shuffle") starts with: the flag "shuffle" is
// accepted only.
OptionError refused_flag(std::string_view name) {
    return {"the flag \"" + std::string(name) +
            "\" is accepted only in the unstable-options mode; turn that mode on with "
            "-Z unstable-options"};
}

// A different refusal from the others: here -Z was given but the environment does not permit the
// mode, so the message points to the variable and not to -Z.
const OptionError z_refused{
    "the option \"Z\" is accepted only when the unstable-options mode is permitted, which "
    "setting TEST_ALLOW_UNSTABLE does"};

// Says "option" where refused_flag says "flag", because --shuffle-seed takes a value. The message
// names the option and leaves the value out.
const OptionError seed_option_refused{
    "the option \"shuffle-seed\" is accepted only in the unstable-options mode; turn that mode "
    "on with -Z unstable-options"};

// Names the value and not --format, since the option itself is usable outside the mode and only
// some of its values, here json and junit, need it.
OptionError refused_format(std::string_view name) {
    return {"the format \"" + std::string(name) +
            "\" is accepted only in the unstable-options mode; turn that mode on with "
            "-Z unstable-options"};
}

// The mode name must be an argument of its own or follow the letter directly. Written with "=",
// the sign would become part of the value and the name would not be recognised.
const std::vector<std::string> unstable = {"-Z", "unstable-options"};

// Puts the pair before the case's own arguments. The case must still pass unstable_permitted() as
// its environment, or the expected result would be z_refused whatever else it holds.
std::vector<std::string> in_unstable_mode(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), unstable.begin(), unstable.end());
    return arguments;
}

// Problems found by the scan or by the search for repeats. "-help" is a group of short options: h
// is known, e is not, so 'e' is reported. In "-qZ" the Z wants a value and nothing follows it,
// while "-Za" carries its value a attached. "--list=" counts as giving an argument although the
// value is empty. Repeats are counted per option, not per spelling, so "-q --quiet" is one, and it
// is reported under the long name where there is one: "-hh" names 'help', yet "--h=1" names 'h' as
// typed.
INSTANTIATE_TEST_SUITE_P(
    Grammar, RejectedCommandLine,
    testing::Values(
        ErrorCase{{"-x"}, {}, OptionError{"Unrecognized option: 'x'"}},
        ErrorCase{{"--bogus"}, {}, OptionError{"Unrecognized option: 'bogus'"}},
        ErrorCase{{"--bogus=1"}, {}, OptionError{"Unrecognized option: 'bogus'"}},
        // Names are matched whole and case-sensitively.
        ErrorCase{{"--lis"}, {}, OptionError{"Unrecognized option: 'lis'"}},
        ErrorCase{{"--LIST"}, {}, OptionError{"Unrecognized option: 'LIST'"}},
        ErrorCase{{"-H"}, {}, OptionError{"Unrecognized option: 'H'"}},
        ErrorCase{{"--x"}, {}, OptionError{"Unrecognized option: 'x'"}},
        // A long name of one letter is only ever the short option, never a long name.
        ErrorCase{{"--quiet", "-help"}, {}, OptionError{"Unrecognized option: 'e'"}},
        // In a group, the first letter that names no option; a character is reported whole.
        ErrorCase{{"-qxy"}, {}, OptionError{"Unrecognized option: 'x'"}},
        ErrorCase{{"-q\xc3\xa9"}, {}, OptionError{"Unrecognized option: '\xc3\xa9'"}},
        ErrorCase{{"--=x"}, {}, OptionError{"Unrecognized option: ''"}},
        ErrorCase{{"--format"}, {}, OptionError{"Argument to option 'format' missing"}},
        ErrorCase{{"--skip", "a", "--skip"}, {}, OptionError{"Argument to option 'skip' missing"}},
        ErrorCase{{"-Z"}, {}, OptionError{"Argument to option 'Z' missing"}},
        ErrorCase{{"-qZ"}, {}, OptionError{"Argument to option 'Z' missing"}},
        ErrorCase{{"--Z"}, {}, OptionError{"Argument to option 'Z' missing"}},
        ErrorCase{{"--list=yes"}, {}, OptionError{"Option 'list' does not take an argument"}},
        ErrorCase{{"--list="}, {}, OptionError{"Option 'list' does not take an argument"}},
        ErrorCase{{"--h=1"}, {}, OptionError{"Option 'h' does not take an argument"}},
        ErrorCase{{"--list", "--list"}, {}, OptionError{"Option 'list' given more than once"}},
        ErrorCase{{"-q", "--quiet"}, {}, OptionError{"Option 'quiet' given more than once"}},
        ErrorCase{{"-hh"}, {}, OptionError{"Option 'help' given more than once"}},
        ErrorCase{{"--nocapture", "--nocapture"},
                  {},
                  OptionError{"Option 'nocapture' given more than once"}},
        ErrorCase{{"--format=json", "--format", "json"},
                  {},
                  OptionError{"Option 'format' given more than once"}},
        ErrorCase{{"-Za", "-Zb"}, {}, OptionError{"Option 'Z' given more than once"}}));

// Well-formed options with unacceptable values. For --test-threads the number is parsed first and
// zero is tested afterwards, so "00" and "+0" get the same message as "0", while "-1" and
// 18446744073709551616, one past the 64-bit maximum, carry the parser's reason. Words for --color
// and --format are matched with case, and the message repeats the value as given, so an empty one
// leaves "(was )". The --shuffle-seed rows run in the permitted mode, because outside it the
// option is refused before its value matters.
INSTANTIATE_TEST_SUITE_P(
    Values, RejectedCommandLine,
    testing::Values(
        ErrorCase{
            {"--test-threads", "0"}, {}, OptionError{"argument for --test-threads must not be 0"}},
        ErrorCase{
            {"--test-threads=00"}, {}, OptionError{"argument for --test-threads must not be 0"}},
        ErrorCase{
            {"--test-threads=+0"}, {}, OptionError{"argument for --test-threads must not be 0"}},
        ErrorCase{{"--test-threads="},
                  {},
                  OptionError{"argument for --test-threads must be a number > 0 (error: cannot "
                              "parse integer from empty string)"}},
        ErrorCase{{"--test-threads", "-1"},
                  {},
                  OptionError{"argument for --test-threads must be a number > 0 (error: invalid "
                              "digit found in string)"}},
        ErrorCase{{"--test-threads", "18446744073709551616"},
                  {},
                  OptionError{"argument for --test-threads must be a number > 0 (error: number "
                              "too large to fit in target type)"}},
        ErrorCase{{"--color=Always"},
                  {},
                  OptionError{"argument for --color must be auto, always, or never (was Always)"}},
        ErrorCase{{"--color", ""},
                  {},
                  OptionError{"argument for --color must be auto, always, or never (was )"}},
        ErrorCase{{"--format=xml"},
                  {},
                  OptionError{"argument for --format must be pretty, terse, json or junit (was "
                              "xml)"}},
        ErrorCase{{"--format", "JSON"},
                  {},
                  OptionError{"argument for --format must be pretty, terse, json or junit (was "
                              "JSON)"}},
        ErrorCase{
            {"--include-ignored", "--ignored"},
            {},
            OptionError{"the options --include-ignored and --ignored are mutually exclusive"}},
        ErrorCase{in_unstable_mode({"--shuffle-seed", "abc"}), unstable_permitted(),
                  OptionError{"argument for --shuffle-seed must be a number (error: invalid digit "
                              "found in string)"}},
        ErrorCase{in_unstable_mode({"--shuffle-seed="}), unstable_permitted(),
                  OptionError{"argument for --shuffle-seed must be a number (error: cannot parse "
                              "integer from empty string)"}}));

// Two conditions are kept apart here: TEST_ALLOW_UNSTABLE permits the mode and -Z unstable-options
// enters it. With neither, --shuffle is refused with advice to use -Z, and using -Z without the
// variable then gives z_refused, so both are needed. The value of -Z is judged only once
// permission is there: "other" gives z_refused with an empty environment and "Unrecognized option
// to `Z`" with the permission.
INSTANTIATE_TEST_SUITE_P(
    UnstableMode, RejectedCommandLine,
    testing::Values(
        ErrorCase{{"--force-run-in-process"}, {}, refused_flag("force-run-in-process")},
        ErrorCase{{"--exclude-should-fail"}, {}, refused_flag("exclude-should-fail")},
        ErrorCase{{"--fail-fast"}, {}, refused_flag("fail-fast")},
        ErrorCase{{"--report-time"}, {}, refused_flag("report-time")},
        ErrorCase{{"--ensure-time"}, {}, refused_flag("ensure-time")},
        ErrorCase{{"--shuffle"}, {}, refused_flag("shuffle")},
        ErrorCase{{"--shuffle-seed", "1"}, {}, seed_option_refused},
        ErrorCase{{"--format", "json"}, {}, refused_format("json")},
        ErrorCase{{"--format=junit"}, {}, refused_format("junit")},
        // Permitting the mode is not entering it.
        ErrorCase{{"--shuffle"}, unstable_permitted(), refused_flag("shuffle")},
        ErrorCase{{"--format", "json"}, unstable_permitted(), refused_format("json")},
        // -Z without permission is refused whatever its value.
        ErrorCase{{"-Z", "unstable-options"}, {}, z_refused},
        ErrorCase{{"-Z", "other"}, {}, z_refused},
        ErrorCase{{"-Z", "other"}, unstable_permitted(), OptionError{"Unrecognized option to `Z`"}},
        // A short option has no "=" form: the value here is "=unstable-options".
        ErrorCase{{"-Z=unstable-options"},
                  unstable_permitted(),
                  OptionError{"Unrecognized option to `Z`"}}));

// Pairs of problems, the one reported first by the stage's order of checks being the expected one.
INSTANTIATE_TEST_SUITE_P(
    Order, RejectedCommandLine,
    testing::Values(
        // While scanning, argument order decides.
        ErrorCase{{"--bogus", "--list=yes"}, {}, OptionError{"Unrecognized option: 'bogus'"}},
        ErrorCase{
            {"--list=yes", "--bogus"}, {}, OptionError{"Option 'list' does not take an argument"}},
        ErrorCase{
            {"--list=yes", "--format"}, {}, OptionError{"Option 'list' does not take an argument"}},
        // Repeats are looked for after the scan, in option-table order.
        ErrorCase{{"--list", "--list", "--bogus"}, {}, OptionError{"Unrecognized option: 'bogus'"}},
        ErrorCase{{"-q", "-q", "--list", "--list"},
                  {},
                  OptionError{"Option 'list' given more than once"}},
        ErrorCase{{"--shuffle-seed", "1", "--shuffle-seed", "2", "--include-ignored",
                   "--include-ignored"},
                  {},
                  OptionError{"Option 'include-ignored' given more than once"}},
        ErrorCase{
            {"--list", "--list", "-h"}, {}, OptionError{"Option 'list' given more than once"}},
        ErrorCase{{"-h", "--bogus"}, {}, OptionError{"Unrecognized option: 'bogus'"}},
        // Help comes before every later check.
        ErrorCase{{"-h", "--test-threads", "0"}, {}, harness::HelpRequested{}},
        ErrorCase{{"-h", "-Z", "x", "--fail-fast"}, {}, harness::HelpRequested{}},
        ErrorCase{{"-Z", "unstable-options", "--fail-fast"}, {}, z_refused},
        // The unstable-only flags are refused in a fixed order, whatever the argument order.
        ErrorCase{{"--ensure-time", "--report-time", "--fail-fast", "--exclude-should-fail",
                   "--force-run-in-process"},
                  {},
                  refused_flag("force-run-in-process")},
        ErrorCase{{"--ensure-time", "--report-time", "--fail-fast", "--exclude-should-fail"},
                  {},
                  refused_flag("exclude-should-fail")},
        ErrorCase{{"--ensure-time", "--report-time", "--fail-fast"}, {}, refused_flag("fail-fast")},
        ErrorCase{{"--ensure-time", "--report-time"}, {}, refused_flag("report-time")},
        ErrorCase{{"--shuffle", "--ensure-time"}, {}, refused_flag("ensure-time")},
        ErrorCase{{"--shuffle-seed", "1", "--shuffle"}, {}, refused_flag("shuffle")},
        ErrorCase{
            {"--include-ignored", "--ignored", "--shuffle-seed", "1"}, {}, seed_option_refused},
        ErrorCase{{"--format", "json", "--shuffle"}, {}, refused_flag("shuffle")},
        // The time variables are read before --shuffle-seed is examined.
        ErrorCase{in_unstable_mode({"--shuffle-seed", "x", "--report-time"}),
                  unstable_permitted({{"TEST_TIME_UNIT", "5"}}),
                  MainThreadFailure{"Duration variable TEST_TIME_UNIT expected to have 2 numbers "
                                    "separated by comma, but got 5"}},
        ErrorCase{in_unstable_mode({"--include-ignored", "--ignored", "--shuffle-seed", "x"}),
                  unstable_permitted(),
                  OptionError{"argument for --shuffle-seed must be a number (error: invalid digit "
                              "found in string)"}},
        ErrorCase{in_unstable_mode({"--include-ignored", "--ignored"}),
                  unstable_permitted({{"TEST_SHUFFLE_SEED", "x"}}),
                  MainThreadFailure{"TEST_SHUFFLE_SEED is `x`, should be a number."}},
        ErrorCase{
            {"--test-threads", "0", "--include-ignored", "--ignored"},
            {},
            OptionError{"the options --include-ignored and --ignored are mutually exclusive"}},
        ErrorCase{{"--color", "x", "--test-threads", "0"},
                  {},
                  OptionError{"argument for --test-threads must not be 0"}},
        ErrorCase{{"--format", "xml", "--color", "x"},
                  {},
                  OptionError{"argument for --color must be auto, always, or never (was x)"}},
        ErrorCase{{"--format", "json", "--color", "x"},
                  {},
                  OptionError{"argument for --color must be auto, always, or never (was x)"}}));

// Each refusal names what it refuses in double quotes, says what kind of thing it is, and ends by
// naming the way into the unstable-options mode.
TEST(Refusal, CarriesTheRequiredContent) {
    // Each row holds the arguments, the kind of thing refused and its name in quotes. The tables
    // above fix the whole wording; this test fixes only the parts every such refusal must have, so
    // it still means something after a rewording.
    const std::vector<std::tuple<std::vector<std::string>, std::string, std::string>> cases = {
        {{"--fail-fast"}, "flag", "\"fail-fast\""},
        {{"--shuffle"}, "flag", "\"shuffle\""},
        {{"--shuffle-seed", "3"}, "option", "\"shuffle-seed\""},
        {{"--format=junit"}, "format", "\"junit\""},
    };
    for (const auto& [arguments, kind, quoted_name] : cases) {
        // No environment is passed, so the mode is neither permitted nor entered.
        const auto result = parse(arguments);
        // Fatal, because std::get below would throw on another alternative. It also ends the loop,
        // so rows after a failing one are not tried.
        ASSERT_TRUE(std::holds_alternative<OptionError>(result)) << testing::PrintToString(result);
        const std::string& message = std::get<OptionError>(result).message;
        // Kind and name must be adjacent. The closing quote is part of the search, so "shuffle"
        // cannot be satisfied by a message about "shuffle-seed".
        EXPECT_NE(message.find(kind + " " + quoted_name), std::string::npos) << message;
        // Tells these refusals from z_refused, which says "only when the unstable-options mode is
        // permitted" and so lacks this phrase.
        EXPECT_NE(message.find("only in the unstable-options mode"), std::string::npos) << message;
        // The argument to type must be the very end of the message: even a closing full stop would
        // fail this.
        EXPECT_TRUE(message.ends_with("-Z unstable-options")) << message;
    }
}

}  // namespace
