// The quoting rule of a Windows child's command line, as plain text: each argument's written form,
// and the program name's.
#include "command_line.hpp"

#include <gtest/gtest.h>

namespace {

struct QuotingCase {
    // Becomes part of the test's name through the lambda at the end of the instantiation, so it
    // must be unique and hold only letters, digits and underscores.
    const char* name;
    std::string argument;
    std::string written;
};

// Shows a case by its name in test listings and failures, in place of the dump GoogleTest would
// otherwise print.
void PrintTo(const QuotingCase& quoting_case, std::ostream* out) {
    *out << quoting_case.name;
}

class QuotedArgument : public testing::TestWithParam<QuotingCase> {};

TEST_P(QuotedArgument, IsWrittenSoThatTheSplittingRuleGivesItBack) {
    EXPECT_EQ(process::quoted_argument(GetParam().argument), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedArgument,
    testing::Values(QuotingCase{"plain", "--json", "--json"}, QuotingCase{"empty", "", R"("")"},
                    QuotingCase{"blank", "a b", R"("a b")"}, QuotingCase{"tab", "a\tb", "\"a\tb\""},
                    QuotingCase{"line_feed", "a\nb", "\"a\nb\""},
                    QuotingCase{"vertical_tab", "a\vb", "\"a\vb\""},
                    QuotingCase{"quote", R"(c"d)", R"("c\"d")"},
                    QuotingCase{"lone_quote", R"(")", R"("\"")"},
                    QuotingCase{"backslashes_inside", R"(C:\a\b)", R"(C:\a\b)"},
                    QuotingCase{"backslashes_inside_quoted", R"(C:\a b\c)", R"("C:\a b\c")"},
                    QuotingCase{"trailing_backslash_plain", R"(C:\dir\)", R"(C:\dir\)"},
                    QuotingCase{"trailing_backslash_quoted", R"(a b\)", R"("a b\\")"},
                    QuotingCase{"trailing_backslashes_quoted", R"(a b\\)", R"("a b\\\\")"},
                    QuotingCase{"backslash_before_quote", R"(a\"b)", R"("a\\\"b")"},
                    QuotingCase{"backslashes_before_quote", R"(a\\"b)", R"("a\\\\\"b")"},
                    QuotingCase{"only_backslashes_and_blank", R"(\ \)", R"("\ \\")"},
                    QuotingCase{"non_ascii", "caf\xc3\xa9 \xe2\x82\xac",
                                "\"caf\xc3\xa9 \xe2\x82\xac\""},
                    QuotingCase{"braces_and_percent", "%PATH%^&|<>", "%PATH%^&|<>"}),
    [](const auto& info) { return std::string(info.param.name); });

// The program name is quoted even when it has no blank, as git shows. The empty argument must
// appear as a pair of quotes, or the child would receive one argument fewer.
TEST(CommandLine, QuotesTheProgramNameAndSeparatesTheArgumentsBySingleSpaces) {
    EXPECT_EQ(process::command_line(R"(C:\Program Files\git.exe)", {"add", "-A", "", "a b"}),
              R"("C:\Program Files\git.exe" add -A "" "a b")");
    EXPECT_EQ(process::command_line("git", {}), R"("git")");
}

// Windows reads a quoted program name up to the next double quote, with no escape for one inside,
// so the result is empty instead of a command line that names another program.
TEST(CommandLine, ProgramNameWithADoubleQuoteCannotBeWritten) {
    EXPECT_EQ(process::command_line(R"(odd"name)", {"check"}), std::nullopt);
}

}  // namespace
