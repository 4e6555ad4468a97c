// The command line of the checker's Windows children: the child's own splitting gives every
// argument back, both in this process (CommandLineToArgvW) and in a child that echoes one.
#include "windows_command_line.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "scratch_tree.hpp"
#include "windows_text.hpp"

namespace ferrule {
namespace {

struct QuotingCase {
    const char* name;
    std::string argument;
    std::string written;
};

void PrintTo(const QuotingCase& quoting_case, std::ostream* out) {
    *out << quoting_case.name;
}

class WindowsCommandLine : public ::testing::TestWithParam<QuotingCase> {};

// The arguments CommandLineToArgvW makes of `line`.
std::vector<std::string> split(const std::string& line) {
    int count = 0;
    const std::unique_ptr<wchar_t*, decltype(&::LocalFree)> split(
        ::CommandLineToArgvW(windows_text(line).value().c_str(), &count), &::LocalFree);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(utf8_text(split.get()[i]));
    }
    return arguments;
}

TEST_P(WindowsCommandLine, WritesTheArgumentSoThatTheChildSplitsItBack) {
    const std::string line =
        windows_command_line("C:\\Program Files\\git.exe", {GetParam().argument});
    EXPECT_EQ(line, "\"C:\\Program Files\\git.exe\" " + GetParam().written);
    EXPECT_EQ(split(line),
              (std::vector<std::string>{"C:\\Program Files\\git.exe", GetParam().argument}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsCommandLine,
    ::testing::Values(QuotingCase{"Plain", "--json", "--json"}, QuotingCase{"Empty", "", R"("")"},
                      QuotingCase{"Blank", "a b", R"("a b")"},
                      QuotingCase{"Tab", "a\tb", "\"a\tb\""},
                      QuotingCase{"Quote", R"(c"d)", R"("c\"d")"},
                      QuotingCase{"InnerBackslashes", R"(a\b\\c)", R"(a\b\\c)"},
                      QuotingCase{"TrailingBackslashQuoted", R"(a b\)", R"("a b\\")"},
                      QuotingCase{"BackslashesBeforeQuote", R"(a\\"b)", R"("a\\\\\"b")"},
                      QuotingCase{"NonAscii", "caf\xc3\xa9 x", "\"caf\xc3\xa9 x\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsChild, GetsEachArgumentWhole) {
    // The checker names an unknown option in its usage error exactly as it received it.
    const testing::ScratchTree tree;
    for (const std::string argument : {"a b", "c\"d", "a b\\", "a\\\\\"b", "\"\"", " "}) {
        const ProcessResult result = testing::run_ferrule(tree.path(), {"check", argument});
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_TRUE(result.err.starts_with("error[usage_error]: unknown option '" + argument +
                                           "' for check\n"))
            << result.err;
    }
}

TEST(WindowsChild, ExitCodeIsTheWholeCodeOfTheProcess) {
    // cmd ends with the code `exit` gives it, all 32 bits of it.
    const testing::ScratchTree tree;
    EXPECT_EQ(run_process("cmd.exe", {"/c", "exit 3"}, tree.path()).exit_code, 3);
    EXPECT_EQ(run_process("cmd.exe", {"/c", "exit -1073741819"}, tree.path()).exit_code,
              -1073741819);
}

TEST(WindowsChild, MissingProgramIsNoSuchFile) {
    const testing::ScratchTree tree;
    try {
        run_process("no-such-program", {}, tree.path());
        FAIL() << "started a program that does not exist";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory) << error.what();
    }
}

}  // namespace
}  // namespace ferrule
