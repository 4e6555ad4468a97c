// Standard output as a terminal, and the console's text attributes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.hpp"
#include "platform/windows_console.hpp"

namespace harness {
namespace {

TEST(ConsoleAttribute, TakesTheColourFromTheTableAndKeepsTheBackground) {
    const std::vector<std::pair<int, std::uint16_t>> cases = {
        {0, 0x00}, {1, 0x04}, {2, 0x02}, {3, 0x06}, {4, 0x01},
        {5, 0x05}, {6, 0x03}, {7, 0x07}, {9, 0x0C}, {15, 0x0F},
    };
    for (const auto& [colour, attribute] : cases) {
        EXPECT_EQ(foreground_attribute(colour, white_on_black), attribute) << "colour " << colour;
    }
    // Blue background, bright white foreground: the background stays.
    EXPECT_EQ(foreground_attribute(1, 0x1F), 0x14);
    EXPECT_EQ(foreground_attribute(10, 0xC7), 0xCA);
}

TEST(TerminalPipe, IsTheTerminalSideOfAnMsysOrCygwinPseudoTerminal) {
    EXPECT_TRUE(names_terminal_pipe(L"\\msys-1888ae32e00d56aa-pty0-to-master"));
    EXPECT_TRUE(names_terminal_pipe(L"\\cygwin-e022582115c10879-pty12-to-master"));
    EXPECT_FALSE(names_terminal_pipe(L"\\msys-1888ae32e00d56aa-pty0-from-master"));
    EXPECT_FALSE(names_terminal_pipe(L"\\msys-1888ae32e00d56aa-pty-to-master"));
    EXPECT_FALSE(names_terminal_pipe(L"\\msys--pty0-to-master"));
    EXPECT_FALSE(names_terminal_pipe(L"\\msys-12zz-pty0-to-master"));
    EXPECT_FALSE(names_terminal_pipe(L"\\msys-1888ae32e00d56aa-pty0-to-master-x"));
    EXPECT_FALSE(names_terminal_pipe(L"msys-1888ae32e00d56aa-pty0-to-master"));
    EXPECT_FALSE(names_terminal_pipe(L"\\other-1888ae32e00d56aa-pty0-to-master"));
    EXPECT_FALSE(names_terminal_pipe(L""));
}

// Standard output replaced by the writing end of a named pipe for the test's length.
class PipeAsStandardOutput {
  public:
    explicit PipeAsStandardOutput(const std::wstring& name)
        : saved_(::GetStdHandle(STD_OUTPUT_HANDLE)) {
        const std::wstring path = L"\\\\.\\pipe\\" + name;
        server_ = ::CreateNamedPipeW(path.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 4096,
                                     4096, 0, nullptr);
        client_ = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ::SetStdHandle(STD_OUTPUT_HANDLE, client_);
    }
    PipeAsStandardOutput(const PipeAsStandardOutput&) = delete;
    PipeAsStandardOutput& operator=(const PipeAsStandardOutput&) = delete;
    ~PipeAsStandardOutput() {
        ::SetStdHandle(STD_OUTPUT_HANDLE, saved_);
        ::CloseHandle(client_);
        ::CloseHandle(server_);
    }
    bool made() const { return server_ != INVALID_HANDLE_VALUE && client_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE saved_;
    HANDLE server_ = INVALID_HANDLE_VALUE;
    HANDLE client_ = INVALID_HANDLE_VALUE;
};

TEST(StandardOutputTerminal, IsAnMsysPseudoTerminalsPipe) {
    PipeAsStandardOutput pipe(L"msys-1888ae32e00d56aa-pty3-to-master");
    ASSERT_TRUE(pipe.made()) << ::GetLastError();
    EXPECT_TRUE(standard_output_is_terminal());
}

TEST(StandardOutputTerminal, IsNoOtherPipe) {
    PipeAsStandardOutput pipe(L"selftest-not-a-terminal-" +
                              std::to_wstring(::GetCurrentProcessId()));
    ASSERT_TRUE(pipe.made()) << ::GetLastError();
    EXPECT_FALSE(standard_output_is_terminal());
}

// The attributes standard output's console shows now; none without a console.
std::optional<WORD> shown_attributes() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
        return std::nullopt;
    }
    return info.wAttributes;
}

// Run inside a pseudo-terminal (CTest runs it so under `script`, with SELFTEST_CONSOLE set), wine
// gives the program a console whose attributes can be read back.
TEST(ConsoleAttributes, ChangeTheConsoleAndComeBackToWhatWasRead) {
    const std::optional<WORD> before = shown_attributes();
    if (!before) {
        if (std::getenv("SELFTEST_CONSOLE") != nullptr) {
            FAIL() << "standard output is not a console";
        }
        GTEST_SKIP() << "standard output is not a console (the run inside a pseudo-terminal "
                        "checks this)";
    }
    EXPECT_TRUE(standard_output_is_terminal());
    const std::unique_ptr<ConsoleAttributes> console = standard_output_console_attributes();
    console->show_colour(1);
    EXPECT_EQ(shown_attributes(), foreground_attribute(1, *before));
    console->show_colour(6);
    EXPECT_EQ(shown_attributes(), foreground_attribute(6, *before));
    console->restore_saved();
    EXPECT_EQ(shown_attributes(), before);
}

TEST(ConsoleAttributes, WithoutAConsoleChangeNothingAndFailNowhere) {
    PipeAsStandardOutput pipe(L"selftest-no-console-" + std::to_wstring(::GetCurrentProcessId()));
    ASSERT_TRUE(pipe.made()) << ::GetLastError();
    const std::unique_ptr<ConsoleAttributes> console = standard_output_console_attributes();
    console->show_colour(2);
    console->restore_saved();
    EXPECT_EQ(shown_attributes(), std::nullopt);
}

}  // namespace
}  // namespace harness
