// The table of output formats is the one source of --format's values: a table of other formats
// changes what the option accepts, its error text and the help text, and the real table holds the
// formats the option stage names itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "option_fixture.hpp"
#include "options/help_text.hpp"
#include "report/report_formats.hpp"

namespace {

using harness::OptionError;
using harness::OutputFormat;
using harness::RunConfig;
using option_tests::FakeEnvironment;
using option_tests::unstable_permitted;

// Gives the option parser and the help text a format table made for these tests, to show that
// accepted names, error text, help rows and the need for the unstable-options mode follow the
// table passed in. The flag is false for plain and tabular and true for xml, so both sides of that
// rule can be tried. The last test turns to the table from output_formats() and ties it to the
// default format, the quiet format and the list of report formats.
const OutputFormat other_formats[] = {
    {"plain", "Plain lines", false},
    {"tabular", "Columns of text", false},
    {"xml", "An XML document", true},
};

// Without `variables` the fake environment is empty, so a result depends on the arguments and the
// table alone.
harness::OptionStageResult parse_with_other_formats(
    const std::vector<std::string>& arguments, std::map<std::string, std::string> variables = {}) {
    return harness::parse_options(arguments, FakeEnvironment(std::move(variables)), other_formats);
}

TEST(FormatTable, TheTableDecidesWhichNamesFormatAccepts) {
    // The whole result is compared, so any setting other than the format must keep its default.
    RunConfig expected;
    expected.format = "tabular";
    EXPECT_EQ(parse_with_other_formats({"--format=tabular"}), harness::OptionStageResult(expected));
    EXPECT_EQ(parse_with_other_formats({"--format=json"}),
              harness::OptionStageResult(
                  OptionError{"argument for --format must be plain, tabular or xml (was json)"}));
}

TEST(FormatTable, TheTableDecidesWhichFormatsNeedTheUnstableOptionsMode) {
    EXPECT_EQ(parse_with_other_formats({"--format=xml"}),
              harness::OptionStageResult(OptionError{
                  "the format \"xml\" is accepted only in the unstable-options mode; turn that "
                  "mode on with -Z unstable-options"}));
    // Acceptance is tried with both the -Z argument and the variables from unstable_permitted().
    RunConfig expected;
    expected.format = "xml";
    EXPECT_EQ(
        parse_with_other_formats({"-Zunstable-options", "--format=xml"}, unstable_permitted()),
        harness::OptionStageResult(expected));
}

TEST(FormatTable, TheHelpRowOfFormatListsTheTable) {
    const std::string help = harness::help_text("suite", other_formats);
    // One search string covers the rows, their order and their line breaks; the last row ends
    // without a semicolon.
    EXPECT_NE(help.find("        --format plain|tabular|xml\n"
                        "                        Configure formatting of output:\n"
                        "                        plain = Plain lines;\n"
                        "                        tabular = Columns of text;\n"
                        "                        xml = An XML document\n"),
              std::string::npos)
        << help;
}

TEST(FormatTable, HoldsTheFormatsTheOptionStageNames) {
    const auto formats = harness::output_formats();
    // Must stop the test on failure, because front() on an empty range is undefined.
    ASSERT_FALSE(formats.empty());
    EXPECT_EQ(formats.front().name, harness::default_format);
    EXPECT_NE(std::find_if(formats.begin(), formats.end(),
                           [](const OutputFormat& f) { return f.name == harness::quiet_format; }),
              formats.end());
    // Compares only the number of entries, not their names.
    EXPECT_EQ(formats.size(), harness::report_formats().size());
}

}  // namespace
