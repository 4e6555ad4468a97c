// The settings read through the environment interface outside the option stage: the backtrace
// mode, the terminal's colours and the report files, and the text rule the option stage reads its
// settings by.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "failure/backtrace.hpp"
#include "fake_environment.hpp"
#include "report/report_files.hpp"
#include "report/terminal_colour.hpp"

namespace harness {
namespace {

using Variables = std::map<std::string, std::string, std::less<>>;

// An unset variable and an empty one are different cases: nullopt leaves BACKTRACE out of the
// environment, while "" puts it in with no text, and the two give different modes.
struct BacktraceCase {
    std::optional<std::string> setting;
    BacktraceMode mode;
};

class BacktraceSetting : public testing::TestWithParam<BacktraceCase> {};

TEST_P(BacktraceSetting, GivesTheMode) {
    const BacktraceCase& c = GetParam();
    Variables variables;
    if (c.setting) {
        variables.emplace("BACKTRACE", *c.setting);
    }
    EXPECT_EQ(backtrace_mode(FakeEnvironment(std::move(variables))), c.mode);
}

// The whole text is compared, case included: "00" is not "0" and "FULL" is not "full", so both
// give the short mode, as does a variable set to nothing.
INSTANTIATE_TEST_SUITE_P(
    Values, BacktraceSetting,
    testing::Values(
        BacktraceCase{std::nullopt, BacktraceMode::none}, BacktraceCase{"0", BacktraceMode::none},
        BacktraceCase{"full", BacktraceMode::full}, BacktraceCase{"1", BacktraceMode::short_},
        BacktraceCase{"", BacktraceMode::short_}, BacktraceCase{"00", BacktraceMode::short_},
        BacktraceCase{"FULL", BacktraceMode::short_},
        // A value that is not text is still a value: it is neither "0" nor "full".
        BacktraceCase{"\xff", BacktraceMode::short_}));

TEST(EnvironmentText, AValueThatIsNotUtf8CountsAsNotSet) {
    // The bytes c3 a9 are the UTF-8 form of one accented letter. The byte e9 on its own opens a
    // three-byte sequence that never comes, so BYTES is not UTF-8.
    const FakeEnvironment environment(
        {{"TEXT", "caf\xc3\xa9"}, {"BYTES", "caf\xe9"}, {"EMPTY", ""}});
    EXPECT_EQ(environment.text("TEXT"), "caf\xc3\xa9");
    EXPECT_EQ(environment.text("EMPTY"), "");
    EXPECT_EQ(environment.text("BYTES"), std::nullopt);
    // get hands over the raw bytes, so a caller can still tell a value that is not text from a
    // missing one; text gives nullopt for both.
    EXPECT_EQ(environment.get("BYTES"), "caf\xe9");
    EXPECT_EQ(environment.text("UNSET"), std::nullopt);
}

// A terminal name no terminal-description database holds.
constexpr const char* unknown_terminal = "no-such-terminal-of-the-harness-tests";

TEST(TerminalColourSetting, NoTermMeansNoColourEvenInTheMinttyConsole) {
    EXPECT_FALSE(describe_terminal(FakeEnvironment(Variables{{"MSYSCON", "mintty.exe"}})));
}

// The built-in description needs both variables: TERM must be set, even to a name nobody knows,
// and MSYSCON must name the console.
TEST(TerminalColourSetting, AnUnknownTerminalInTheMinttyConsoleGetsTheBuiltInDescription) {
    const std::optional<TerminalColour> colour = describe_terminal(
        FakeEnvironment(Variables{{"TERM", unknown_terminal}, {"MSYSCON", "mintty.exe"}}));
    // An assertion rather than an expectation, because the lines below dereference the optional.
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->foreground[static_cast<int>(Colour::red)], "\x1b[31m");
    EXPECT_EQ(colour->foreground[static_cast<int>(Colour::cyan)], "\x1b[36m");
    EXPECT_EQ(colour->reset, "\x1b[0m");
}

TEST(TerminalColourSetting, AnUnknownTerminalElsewhereGetsNoColour) {
    EXPECT_FALSE(describe_terminal(FakeEnvironment(Variables{{"TERM", unknown_terminal}})));
    // MSYSCON has to match in full: "mintty" without ".exe" does not count as the console.
    EXPECT_FALSE(describe_terminal(
        FakeEnvironment(Variables{{"TERM", unknown_terminal}, {"MSYSCON", "mintty"}})));
}

// The requests are compared as a vector, so their order is checked along with their contents.
struct ReportFilesCase {
    Variables variables;
    std::vector<ReportFileRequest> requests;
};

class ReportFilesSetting : public testing::TestWithParam<ReportFilesCase> {};

TEST_P(ReportFilesSetting, GivesTheRequestedFiles) {
    EXPECT_EQ(requested_report_files(FakeEnvironment(GetParam().variables)), GetParam().requests);
}

// The last field is the path exactly as the variable gives it.
const ReportFileRequest junit_file{"TEST_JUNIT_FILE", "junit", true, "out/junit.xml"};
const ReportFileRequest json_file{"TEST_JSON_FILE", "json", false, "events.jsonl"};

// With both variables set, the JUnit file comes first. The map sorts TEST_JSON_FILE before
// TEST_JUNIT_FILE, so the expected order is not the order of the variables' names.
INSTANTIATE_TEST_SUITE_P(
    Values, ReportFilesSetting,
    testing::Values(
        ReportFilesCase{{}, {}},
        ReportFilesCase{{{"TEST_JUNIT_FILE", "out/junit.xml"}}, {junit_file}},
        ReportFilesCase{{{"TEST_JSON_FILE", "events.jsonl"}}, {json_file}},
        ReportFilesCase{{{"TEST_JSON_FILE", "events.jsonl"}, {"TEST_JUNIT_FILE", "out/junit.xml"}},
                        {junit_file, json_file}},
        // An empty value counts as not set, and so does one that is not text.
        ReportFilesCase{{{"TEST_JUNIT_FILE", ""}, {"TEST_JSON_FILE", "events.jsonl"}}, {json_file}},
        ReportFilesCase{{{"TEST_JUNIT_FILE", "out/junit.xml"}, {"TEST_JSON_FILE", ""}},
                        {junit_file}},
        ReportFilesCase{{{"TEST_JUNIT_FILE", "caf\xe9.xml"}}, {}}));

}  // namespace
}  // namespace harness
