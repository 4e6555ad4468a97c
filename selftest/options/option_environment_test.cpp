// The environment variables the option stage reads: when each is read, what its values do, and
// the failures of the main thread that bad values cause.
#include <gtest/gtest.h>

#include <chrono>

#include "option_fixture.hpp"

namespace {

using harness::MainThreadFailure;
using harness::OptionStageResult;
using harness::RunConfig;
using harness::TimeOptions;
using harness::TimeThreshold;
using option_tests::FakeEnvironment;
using option_tests::parse;
using option_tests::unstable_permitted;
using std::chrono::milliseconds;
using Variables = std::map<std::string, std::string>;

// The mode takes two arguments, -Z and its value, and also needs the permission that
// unstable_permitted() puts in the environment.
const std::vector<std::string> unstable = {"-Z", "unstable-options"};

// Works on its own copy and puts the pair in front, so {"--shuffle"} becomes -Z unstable-options
// --shuffle. It adds no permission; callers supply that through the environment.
std::vector<std::string> in_unstable_mode(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), unstable.begin(), unstable.end());
    return arguments;
}

// Fatal gtest assertions need a void function, so this records a non-fatal failure and hands back
// a default configuration. The calling test goes on, and its later expectations may then fail as a
// consequence of the first one.
RunConfig config_of(const OptionStageResult& result) {
    if (!std::holds_alternative<RunConfig>(result)) {
        ADD_FAILURE() << "expected a run configuration, got " << testing::PrintToString(result);
        return {};
    }
    return std::get<RunConfig>(result);
}

TEST(NoCapture, TheVariableTurnsCaptureOffUnlessItIsZero) {
    // The second member is the expected nocapture, where true means that capture is off. The
    // comparison is with the exact text "0": "00", "false" and even an empty value turn capture
    // off.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"0", false}, {"1", true}, {"false", true}, {"", true}, {"00", true}};
    for (const auto& [value, nocapture] : cases) {
        EXPECT_EQ(config_of(parse({}, {{"TEST_NOCAPTURE", value}})).nocapture, nocapture)
            << "TEST_NOCAPTURE=" << value;
    }
    // An unset variable leaves capture on, unlike one that is set but empty.
    EXPECT_FALSE(config_of(parse({})).nocapture);
}

TEST(NoCapture, TheVariableIsNotReadWhenAnOptionDecides) {
    for (const std::string option : {"--no-capture", "--nocapture"}) {
        // With "0" the variable would ask for capture, so a true result must come from the option.
        // The environment is a named object because its record of look-ups is queried after the
        // parse.
        const FakeEnvironment environment(Variables{{"TEST_NOCAPTURE", "0"}});
        EXPECT_TRUE(config_of(parse({option}, environment)).nocapture) << option;
        EXPECT_FALSE(environment.was_looked_up("TEST_NOCAPTURE")) << option;
    }
}

// The thread count variable belongs to the run and the unstable permission to -Z: command lines
// that do not need them leave them unread, whatever their values.
TEST(Lookups, OnlyTheVariablesACommandLineNeedsAreRead) {
    // Values that would show if they were used: TEST_SHUFFLE=1 turns shuffling on in the unstable
    // mode, and the "x" values stop the program there.
    const Variables bad_values = {{"TEST_THREADS", "abc"},   {"TEST_ALLOW_UNSTABLE", "1"},
                                  {"TEST_SHUFFLE", "1"},     {"TEST_SHUFFLE_SEED", "x"},
                                  {"TEST_TIME_UNIT", "x"},   {"TEST_TIME_INTEGRATION", "x"},
                                  {"TEST_TIME_DOCTEST", "x"}};
    // The list type is spelled out because nested braces alone give the loop nothing to deduce
    // from.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {}, {"--list"}, {"--test-threads", "2"}, {"--format", "terse", "--skip", "a"}}) {
        const FakeEnvironment environment(bad_values);
        const RunConfig config = config_of(parse(arguments, environment));
        EXPECT_FALSE(config.shuffle);
        EXPECT_FALSE(config.time_options.has_value());
        // Checking the look-ups as well as the configuration catches a variable that is read and
        // then discarded, which the configuration would not reveal.
        for (const auto& [name, value] : bad_values) {
            EXPECT_FALSE(environment.was_looked_up(name))
                << name << " read for " << testing::PrintToString(arguments);
        }
    }
}

TEST(Shuffle, TheVariableCountsOnlyInTheUnstableMode) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"1", true}, {"", true}, {"yes", true}, {"0", false}};
    for (const auto& [value, shuffle] : cases) {
        const Variables variables = unstable_permitted({{"TEST_SHUFFLE", value}});
        const RunConfig config = config_of(parse(unstable, variables));
        EXPECT_EQ(config.shuffle, shuffle) << "TEST_SHUFFLE=" << value;
        EXPECT_FALSE(config.shuffle_seed.has_value());
        // Same variables without -Z: the permission is present but the mode is not entered, so
        // even TEST_SHUFFLE=1 has no effect.
        EXPECT_FALSE(config_of(parse({}, variables)).shuffle) << "TEST_SHUFFLE=" << value;
    }
}

TEST(Shuffle, TheFlagShufflesWithoutASeed) {
    // TEST_SHUFFLE=0 would keep the order fixed, so the flag has to win, and it has to do so
    // without consulting the variable.
    const FakeEnvironment environment(unstable_permitted({{"TEST_SHUFFLE", "0"}}));
    const RunConfig config = config_of(parse(in_unstable_mode({"--shuffle"}), environment));
    EXPECT_TRUE(config.shuffle);
    EXPECT_FALSE(config.shuffle_seed.has_value());
    EXPECT_FALSE(environment.was_looked_up("TEST_SHUFFLE"));
}

struct SeedCase {
    std::vector<std::string> arguments;
    Variables environment;
    // Empty means that neither a seed nor shuffling is expected.
    std::optional<std::uint64_t> seed;
};

TEST(Shuffle, ASeedFromEitherSourceTurnsShufflingOn) {
    const std::vector<SeedCase> cases = {
        {in_unstable_mode({"--shuffle-seed", "42"}), unstable_permitted(), 42},
        {in_unstable_mode({"--shuffle-seed=+18446744073709551615"}), unstable_permitted(),
         UINT64_MAX},
        {unstable, unstable_permitted({{"TEST_SHUFFLE_SEED", "+7"}}), 7},
        {unstable, unstable_permitted({{"TEST_SHUFFLE_SEED", "7"}, {"TEST_SHUFFLE", "0"}}), 7},
        // The option wins and the variable, bad or not, is not read.
        {in_unstable_mode({"--shuffle-seed", "3"}),
         unstable_permitted({{"TEST_SHUFFLE_SEED", "x"}}), 3},
        // Outside the mode the variable is ignored.
        {{}, unstable_permitted({{"TEST_SHUFFLE_SEED", "5"}}), std::nullopt},
    };
    for (const SeedCase& c : cases) {
        const RunConfig config = config_of(parse(c.arguments, c.environment));
        EXPECT_EQ(config.shuffle_seed, c.seed) << testing::PrintToString(c.arguments);
        // Holds because no row uses --shuffle or a TEST_SHUFFLE value other than "0": here
        // shuffling can come only from a seed. A row that shuffles without a seed would need an
        // expectation of its own.
        EXPECT_EQ(config.shuffle, c.seed.has_value()) << testing::PrintToString(c.arguments);
    }
}

TEST(Shuffle, ABadSeedVariableIsAFailureOfTheMainThread) {
    // The last value is 2^64, one more than a seed can hold. Unlike a bad --shuffle-seed, which is
    // an OptionError with the parser's reason, a bad variable gives this one text for every kind
    // of bad value, and an empty value shows as two adjacent backquotes.
    for (const std::string value : {"x", "", "-1", "18446744073709551616"}) {
        EXPECT_EQ(parse(unstable, unstable_permitted({{"TEST_SHUFFLE_SEED", value}})),
                  OptionStageResult(MainThreadFailure{"TEST_SHUFFLE_SEED is `" + value +
                                                      "`, should be a number."}));
    }
}

// The flag comes first in TimeOptions but last here, so that it can default to false and only the
// --ensure-time rows need to pass true.
TimeOptions thresholds(TimeThreshold unit, TimeThreshold integration, TimeThreshold doctest,
                       bool error_on_excess = false) {
    return {error_on_excess, unit, integration, doctest};
}

// The order is warn, then critical, the same as in the variables: "10,20" gives {10 ms, 20 ms}.
constexpr TimeThreshold default_unit = {milliseconds(50), milliseconds(100)};
constexpr TimeThreshold default_other = {milliseconds(500), milliseconds(1000)};

struct TimeCase {
    std::string option;
    // The permission is left out here because the test adds it to every case with
    // unstable_permitted().
    Variables variables;
    std::variant<TimeOptions, MainThreadFailure> expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of TimeCase.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const TimeCase& c, std::ostream* out) {
    *out << c.option;
    for (const auto& [name, value] : c.variables) {
        *out << ' ' << name << '=' << value;
    }
}

class TimeVariables : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeVariables, SetTheThresholdsOrStopTheProgram) {
    const TimeCase& c = GetParam();
    const OptionStageResult result =
        parse(in_unstable_mode({c.option}), unstable_permitted(c.variables));
    if (const auto* failure = std::get_if<MainThreadFailure>(&c.expected)) {
        EXPECT_EQ(result, OptionStageResult(*failure));
    } else {
        // An empty optional is unequal to any TimeOptions, so a configuration without time options
        // fails here too.
        EXPECT_EQ(config_of(result).time_options, std::get<TimeOptions>(c.expected));
    }
}

// Quotes the whole value, since nothing could be split: "500" ends the message with 500, and an
// empty value ends it right after "got ".
MainThreadFailure no_comma(std::string_view variable, std::string_view value) {
    return {"Duration variable " + std::string(variable) +
            " expected to have 2 numbers separated by comma, but got " + std::string(value)};
}

// Quotes only the piece at fault. The value is split at its first comma, so "100,200,300" gives
// 100 and the bad piece "200,300". Pieces are not trimmed, hence " 6" from "5, 6", and ",5" fails
// on an empty first piece.
MainThreadFailure not_a_number(std::string_view variable, std::string_view piece) {
    return {"Duration value in variable " + std::string(variable) +
            " is expected to be a number, but got " + std::string(piece)};
}

// Names no variable, so the text is the same whichever pair is at fault. The rows on reading order
// therefore combine it with a value that has no comma, whose message differs.
const MainThreadFailure warn_exceeds_critical{
    "Test execution warn time should be less or equal to the critical time"};

// A variable that is not set leaves its default in place. Warn may equal critical, as in "900,900"
// and "+0,0", while "101,100" is one over and refused. With two bad pieces, as in "abc,x", the
// first is reported. In the last row TEST_TIME_DOCTEST=2,1 is bad as well, but integration is read
// before it, so the missing comma wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeVariables,
    testing::Values(
        TimeCase{"--report-time", {}, thresholds(default_unit, default_other, default_other)},
        TimeCase{"--ensure-time", {}, thresholds(default_unit, default_other, default_other, true)},
        TimeCase{
            "--report-time",
            {{"TEST_TIME_UNIT", "10,20"},
             {"TEST_TIME_INTEGRATION", "+0,0"},
             {"TEST_TIME_DOCTEST", "7,8"}},
            thresholds({milliseconds(10), milliseconds(20)}, {milliseconds(0), milliseconds(0)},
                       {milliseconds(7), milliseconds(8)})},
        TimeCase{
            "--ensure-time",
            {{"TEST_TIME_INTEGRATION", "900,900"}},
            thresholds(default_unit, {milliseconds(900), milliseconds(900)}, default_other, true)},
        // Thresholds beyond what nanoseconds hold are never reached, so they saturate.
        TimeCase{"--report-time",
                 {{"TEST_TIME_DOCTEST", "1,18446744073709551615"}},
                 thresholds(default_unit, default_other,
                            {milliseconds(1), std::chrono::nanoseconds::max()})},
        TimeCase{"--report-time",
                 {{"TEST_TIME_INTEGRATION", "500"}},
                 no_comma("TEST_TIME_INTEGRATION", "500")},
        TimeCase{"--report-time", {{"TEST_TIME_UNIT", ""}}, no_comma("TEST_TIME_UNIT", "")},
        TimeCase{"--report-time", {{"TEST_TIME_INTEGRATION", "900,100"}}, warn_exceeds_critical},
        TimeCase{"--ensure-time", {{"TEST_TIME_DOCTEST", "101,100"}}, warn_exceeds_critical},
        TimeCase{"--report-time",
                 {{"TEST_TIME_INTEGRATION", "100,200,300"}},
                 not_a_number("TEST_TIME_INTEGRATION", "200,300")},
        TimeCase{
            "--report-time", {{"TEST_TIME_UNIT", "abc,x"}}, not_a_number("TEST_TIME_UNIT", "abc")},
        TimeCase{"--report-time", {{"TEST_TIME_UNIT", ",5"}}, not_a_number("TEST_TIME_UNIT", "")},
        TimeCase{"--report-time",
                 {{"TEST_TIME_DOCTEST", "5, 6"}},
                 not_a_number("TEST_TIME_DOCTEST", " 6")},
        // The variables are read in the order unit, integration, documentation.
        TimeCase{"--report-time",
                 {{"TEST_TIME_UNIT", "2,1"}, {"TEST_TIME_INTEGRATION", "x"}},
                 warn_exceeds_critical},
        TimeCase{"--report-time",
                 {{"TEST_TIME_INTEGRATION", "2,1"}, {"TEST_TIME_DOCTEST", "x"}},
                 warn_exceeds_critical},
        TimeCase{"--ensure-time",
                 {{"TEST_TIME_DOCTEST", "2,1"}, {"TEST_TIME_INTEGRATION", "x"}},
                 no_comma("TEST_TIME_INTEGRATION", "x")}));

}  // namespace
