// The child-process runner on Windows: arguments arrive exactly as given, both output streams are
// read side by side, the null device is standard input, the working directory and environment are
// the child's, exit codes come back whole, the child inherits no other handle, and no path leaves
// a handle open.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "process/child_run.hpp"
#include "process/unique_handle.hpp"
#include "support/render.hpp"
#include "support/wide_text.hpp"

namespace {

using process::ChildCommand;
using process::ChildOutput;
using process::run_command;

// A folder of the test's own below the system temporary folder, removed with what it holds when
// the test ends.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        wchar_t base[MAX_PATH + 1];
        const DWORD length = ::GetTempPathW(MAX_PATH + 1, base);
        static unsigned made = 0;
        path_ = std::filesystem::path(std::wstring(base, length)) /
                (L"selftest-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++made));
        std::filesystem::create_directories(path_);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// An environment variable of this process set for the length of a test.
class ScopedVariable {
  public:
    ScopedVariable(std::wstring name, const std::wstring& value) : name_(std::move(name)) {
        ::SetEnvironmentVariableW(name_.c_str(), value.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() { ::SetEnvironmentVariableW(name_.c_str(), nullptr); }

  private:
    std::wstring name_;
};

ChildCommand probe(std::vector<std::string> arguments) {
    return ChildCommand{.program = PROBE_CHILD_PATH, .arguments = std::move(arguments)};
}

ChildOutput run(const ChildCommand& command) {
    auto output = run_command(command);
    if (!output) {
        throw std::runtime_error(harness::debug_text(output.error()));
    }
    return std::move(output).value();
}

std::vector<std::string> split_at_nul(const std::string& text) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\0', start);
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Arguments that only the quoting rule's every branch brings through whole.
const std::vector<std::string> awkward_arguments = {"--json",
                                                    "",
                                                    " ",
                                                    "a b",
                                                    "a\tb",
                                                    "c\"d",
                                                    "\"",
                                                    "\\",
                                                    "\\\\",
                                                    "a\\",
                                                    "a b\\",
                                                    "a b\\\\",
                                                    "a\\\"b",
                                                    "a\\\\\"b",
                                                    "\\ \\",
                                                    "\"\"",
                                                    "C:\\Program Files\\x\\",
                                                    "caf\xc3\xa9 \xe2\x82\xac",
                                                    "%PATH%",
                                                    "^&|<>"};

TEST(WindowsCommandLine, CommandLineToArgvWGivesEveryArgumentBack) {
    const std::string program = "C:\\Program Files\\probe child.exe";
    const auto line = process::command_line(program, awkward_arguments);
    ASSERT_TRUE(line.has_value());
    const std::wstring wide = harness::to_wide(*line).value();
    int count = 0;
    const std::unique_ptr<wchar_t*, decltype(&::LocalFree)> split(
        ::CommandLineToArgvW(wide.c_str(), &count), &::LocalFree);
    ASSERT_NE(split, nullptr);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(harness::from_wide_lossy(split.get()[i]));
    }
    std::vector<std::string> expected = {program};
    expected.insert(expected.end(), awkward_arguments.begin(), awkward_arguments.end());
    EXPECT_EQ(arguments, expected) << *line;
}

TEST(WindowsChildRun, ChildSplitsItsCommandLineIntoTheGivenArguments) {
    std::vector<std::string> arguments = {"arguments"};
    arguments.insert(arguments.end(), awkward_arguments.begin(), awkward_arguments.end());
    ChildCommand command = probe(arguments);
    command.argument0 = "probe child";
    const ChildOutput output = run(command);
    std::vector<std::string> expected = {"probe child"};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(split_at_nul(output.standard_output), expected);
    EXPECT_EQ(output.exit_code, 0);
}

TEST(WindowsChildRun, ReadsMegabytesFromBothStreamsWhicheverFillsFirst) {
    const ChildOutput output = run(probe({"flood"}));
    EXPECT_EQ(output.exit_code, 0);
    EXPECT_EQ(output.standard_output.size(), 5000000u);
    EXPECT_EQ(output.standard_output, std::string(5000000, 'o'));
    EXPECT_EQ(output.standard_error, std::string(3000000, 'e') + std::string(2000000, 'E'));
}

TEST(WindowsChildRun, StandardInputIsTheNullDevice) {
    EXPECT_EQ(run(probe({"input"})).standard_output, "end of input\n");
}

TEST(WindowsChildRun, RunsInTheWorkingDirectory) {
    TemporaryFolder folder;
    ChildCommand command = probe({"directory"});
    command.working_directory = folder.path();
    EXPECT_EQ(std::filesystem::path(harness::to_wide(run(command).standard_output).value()),
              folder.path());
}

TEST(WindowsChildRun, EnvironmentChangesMatchNamesInAnyLetterCase) {
    ScopedVariable changed(L"PROCESS_PROBE", L"outer");
    ScopedVariable removed(L"PROCESS_PROBE_GONE", L"here");
    EXPECT_EQ(run(probe({"entries", "process_probe"})).standard_output, "PROCESS_PROBE=outer\n");

    ChildCommand command = probe({"entries", "process_probe"});
    command.environment = {{"process_probe", "two words"}, {"Process_Probe_Gone", std::nullopt}};
    EXPECT_EQ(run(command).standard_output, "process_probe=two words\n");
    command.arguments = {"entries", "PROCESS_PROBE_GONE"};
    EXPECT_EQ(run(command).standard_output, "");
}

struct ExitCase {
    const char* name;
    const char* code;
    int exit_code;
};

void PrintTo(const ExitCase& exit_case, std::ostream* out) {
    *out << exit_case.name;
}

class WindowsChildExit : public testing::TestWithParam<ExitCase> {};

TEST_P(WindowsChildExit, IsAlwaysPresentAndWhole) {
    const ChildOutput output = run(probe({"exit", GetParam().code}));
    EXPECT_EQ(output.exit_code, GetParam().exit_code);
    EXPECT_EQ(output.signal, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Codes, WindowsChildExit,
                         testing::Values(ExitCase{"zero", "0", 0}, ExitCase{"three", "3", 3},
                                         ExitCase{"test_failure", "101", 101},
                                         ExitCase{"above_a_byte", "256", 256},
                                         ExitCase{"access_violation", "3221225477", -1073741819},
                                         ExitCase{"all_bits", "4294967295", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsChildRun, ChildInheritsNoHandleButItsStandardOnes) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const process::UniqueHandle event(::CreateEventW(&inheritable, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event.valid());
    const auto value = std::to_string(reinterpret_cast<std::uintptr_t>(event.get()));
    EXPECT_EQ(run(probe({"handle", value})).standard_output, "closed");
}

TEST(WindowsChildRun, WritingToAReaderThatWentAwayFailsInTheChild) {
    ChildCommand command = probe({"write"});
    command.stdout_reader_gone = true;
    const ChildOutput output = run(command);
    EXPECT_EQ(output.standard_output, "");
    EXPECT_EQ(output.standard_error, std::to_string(ERROR_NO_DATA));
    EXPECT_EQ(output.exit_code, 0);
}

TEST(WindowsChildRun, StandardOutputCanGoToAFile) {
    TemporaryFolder folder;
    ChildCommand command = probe({"input"});
    command.stdout_file = folder.path() / "out.txt";
    const ChildOutput output = run(command);
    EXPECT_EQ(output.standard_output, "");
    std::FILE* file = _wfopen(command.stdout_file.c_str(), L"rb");
    ASSERT_NE(file, nullptr);
    char text[64] = {};
    const std::size_t length = std::fread(text, 1, sizeof text, file);
    std::fclose(file);
    EXPECT_EQ(std::string(text, length), "end of input\n");
}

TEST(WindowsChildRun, RelativeProgramNameIsTakenFromThisProcesssDirectory) {
    TemporaryFolder folder;
    const std::filesystem::path probe_path = harness::to_wide(PROBE_CHILD_PATH).value();
    std::filesystem::copy_file(probe_path, folder.path() / "copy.exe");
    wchar_t previous[MAX_PATH + 1];
    ::GetCurrentDirectoryW(MAX_PATH + 1, previous);
    ::SetCurrentDirectoryW(folder.path().c_str());
    auto full = process::absolute_name("copy.exe");
    auto output = run_command({.program = "copy.exe", .arguments = {"input"}});
    ::SetCurrentDirectoryW(previous);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(std::filesystem::path(harness::to_wide(full.value()).value()),
              folder.path() / "copy.exe");
    ASSERT_TRUE(output.has_value()) << harness::debug_text(output.error());
    EXPECT_EQ(output.value().standard_output, "end of input\n");
}

struct StartFailure {
    const char* name;
    ChildCommand command;
    harness::ErrorKind kind;
    std::optional<int> code;  // the system's error code, when the failure is the system's
};

void PrintTo(const StartFailure& failure, std::ostream* out) {
    *out << failure.name;
}

class WindowsChildStartFailure : public testing::TestWithParam<StartFailure> {};

// The number of handles this process holds, counted in the system's table of every process's
// handles (which wine keeps too, where GetProcessHandleCount reports 0).
std::size_t handle_count() {
    struct HandleEntry {
        void* object;
        ULONG_PTR process_id;
        ULONG_PTR handle_value;
        ULONG granted_access;
        USHORT creator_back_trace_index;
        USHORT object_type_index;
        ULONG handle_attributes;
        ULONG reserved;
    };
    struct HandleTable {
        ULONG_PTR count;
        ULONG_PTR reserved;
        HandleEntry entries[1];
    };
    constexpr auto extended_handle_information = static_cast<SYSTEM_INFORMATION_CLASS>(64);
    constexpr auto length_mismatch = static_cast<NTSTATUS>(0xC0000004);
    std::vector<char> buffer(1 << 16);
    NTSTATUS status = 0;
    while ((status = ::NtQuerySystemInformation(extended_handle_information, buffer.data(),
                                                static_cast<ULONG>(buffer.size()), nullptr)) ==
           length_mismatch) {
        buffer.resize(2 * buffer.size());
    }
    if (status != 0) {
        throw std::runtime_error("cannot list the handles");
    }
    const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
    std::size_t count = 0;
    for (ULONG_PTR i = 0; i < table->count; ++i) {
        count += table->entries[i].process_id == ::GetCurrentProcessId() ? 1 : 0;
    }
    return count;
}

TEST_P(WindowsChildStartFailure, IsAnErrorAndLeavesNoHandleOpen) {
    const std::size_t before = handle_count();
    auto output = run_command(GetParam().command);
    ASSERT_FALSE(output.has_value());
    EXPECT_EQ(output.error().kind(), GetParam().kind) << harness::debug_text(output.error());
    EXPECT_EQ(output.error().os_code(), GetParam().code) << harness::debug_text(output.error());
    EXPECT_EQ(handle_count(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsChildStartFailure,
    testing::Values(StartFailure{"missing_program",
                                 {.program = "C:\\nonexistent\\program.exe"},
                                 harness::ErrorKind::not_found,
                                 ERROR_PATH_NOT_FOUND},
                    StartFailure{"missing_working_directory",
                                 {.program = PROBE_CHILD_PATH,
                                  .working_directory = "C:\\nonexistent\\directory"},
                                 harness::ErrorKind::not_a_directory,
                                 ERROR_DIRECTORY},
                    StartFailure{"unopenable_output_file",
                                 {.program = PROBE_CHILD_PATH,
                                  .stdout_file = "C:\\nonexistent\\directory\\out"},
                                 harness::ErrorKind::not_found,
                                 ERROR_PATH_NOT_FOUND},
                    StartFailure{"quote_in_program_name",
                                 {.program = PROBE_CHILD_PATH, .argument0 = "odd\"name"},
                                 harness::ErrorKind::invalid_input,
                                 std::nullopt},
                    StartFailure{
                        "nul_in_argument",
                        {.program = PROBE_CHILD_PATH, .arguments = {std::string("a\0b", 3)}},
                        harness::ErrorKind::invalid_input,
                        std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsChildRun, ASuccessfulRunLeavesNoHandleOpen) {
    const std::size_t before = handle_count();
    EXPECT_EQ(run(probe({"flood"})).exit_code, 0);
    EXPECT_EQ(handle_count(), before);
}

}  // namespace
