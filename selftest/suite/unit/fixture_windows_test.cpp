// The suite's fixture on Windows: the system temporary folder from GetTempPath2W where the system
// offers it and GetTempPathW elsewhere, the 100-nanosecond clock in the scratch directory's name,
// "/" and "\" between names, files written byte for byte, and children's exit codes whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "fixture.hpp"
#include "fixture_platform.hpp"
#include "fixture_platform_windows.hpp"
#include "support/render.hpp"
#include "windows_helpers.hpp"

namespace {

using scan_enumeration::temp_path_function;
using scan_enumeration::TempPathFunction;
using selftest::failure_message;
using selftest::read_bytes;
using selftest::WindowsFolder;
using selftest::WindowsVariable;
using testing::StartsWith;

// The tests call the fixture's Windows functions and compare the results with what the system
// itself answers or what lies on disk. offered_get_temp_path2() asks kernel32 at run time, and its
// answer decides which of the first two tests runs and which one skips itself. Tests that make
// scratch directories first point TMP at a place of their own, and the variable object has to stay
// in scope for as long as the calls that depend on it.
TempPathFunction offered_get_temp_path2() {
    const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetTempPath2W");
    // GCC warns about casts between unlike function types but exempts void (*)(), so the cast goes
    // through that type.
    return reinterpret_cast<TempPathFunction>(reinterpret_cast<void (*)()>(found));
}

// The function returns the length without the terminating null, which is the length the string
// needs. A failure returns 0 and so gives an empty path.
std::filesystem::path answer_of(TempPathFunction function) {
    wchar_t buffer[MAX_PATH + 1];
    return std::wstring(buffer, function(MAX_PATH + 1, buffer));
}

TEST(WindowsTemporaryDirectory, IsGetTempPath2WsAnswerWhereTheSystemOffersIt) {
    const TempPathFunction offered = offered_get_temp_path2();
    if (offered == nullptr) {
        GTEST_SKIP() << "this system has no GetTempPath2W (wine 8 has none): the GetTempPathW "
                        "branch is what runs here";
    }
    EXPECT_EQ(temp_path_function(), offered);
    EXPECT_EQ(scan_enumeration::temporary_directory().value(), answer_of(offered));
}

TEST(WindowsTemporaryDirectory, IsGetTempPathWsAnswerWhereGetTempPath2WIsAbsent) {
    if (offered_get_temp_path2() != nullptr) {
        GTEST_SKIP() << "this system offers GetTempPath2W, which is used instead";
    }
    // The fallback must be the system's function itself, not a wrapper around it.
    EXPECT_EQ(temp_path_function(), &::GetTempPathW);
    // GetTempPathW answers TMP first: a scratch directory lands where TMP points.
    WindowsFolder folder;
    const WindowsVariable tmp(L"TMP", folder.path().wstring());
    // The system's answer ends in a backslash. Appending "" adds that separator, without which the
    // two paths would compare unequal.
    EXPECT_EQ(scan_enumeration::temporary_directory().value(), folder.path() / "");
    const std::filesystem::path scratch = scan_enumeration::scratch_dir();
    EXPECT_EQ(scratch.parent_path(), folder.path());
    EXPECT_TRUE(std::filesystem::is_directory(scratch));
}

// Fails the way GetTempPathW does: it returns 0 and leaves the reason in the thread's last error.
DWORD WINAPI no_temporary_folder(DWORD, LPWSTR) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return 0;
}

TEST(WindowsTemporaryDirectory, ThatTheSystemCannotNameIsTheSystemsError) {
    // The function is passed in, so a failure can be tested without breaking the real temporary
    // folder.
    const auto answer = scan_enumeration::temporary_directory_from(&no_temporary_folder);
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error().os_code(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(answer.error().kind(), harness::ErrorKind::permission_denied);
}

TEST(WindowsClock, CountsInHundredsOfNanosecondsSinceTheEpoch) {
    const harness::Duration since_epoch = scan_enumeration::time_since_epoch().value();
    // A tick is 100 nanoseconds, so a finer remainder could not come from this clock.
    EXPECT_EQ(since_epoch.nanoseconds % 100, 0u);
    // Later than 2020-01-01 00:00:00 UTC: the epoch offset was taken off, not added.
    EXPECT_GT(since_epoch.seconds, 1577836800u);
    // 4102444800 is 2100-01-01 00:00:00 UTC. Seconds still counted from 1601 would be over
    // 13000000000 and fail here.
    EXPECT_LT(since_epoch.seconds, 4102444800u);
}

TEST(WindowsScratchDir, IsNamedForThisProcessAndTheClockEndingInHundreds) {
    WindowsFolder folder;
    const WindowsVariable tmp(L"TMP", folder.path().wstring());
    const std::filesystem::path first = scan_enumeration::scratch_dir();
    const std::filesystem::path second = scan_enumeration::scratch_dir();
    // One digit, at least sixteen more and "00" make 19 digits or more, the length of a
    // present-day count in nanoseconds such as 1765993696123456700.
    const std::regex name("fe-scanenum-" + std::to_string(::GetCurrentProcessId()) +
                          "-[1-9][0-9]{16,}00");
    EXPECT_TRUE(std::regex_match(first.filename().string(), name)) << first;
    EXPECT_TRUE(std::regex_match(second.filename().string(), name)) << second;
    // Both names hold the same process id, so the time count alone has to keep them apart.
    EXPECT_NE(first, second);
}

TEST(WindowsWriteFile, TakesSlashesAndBackslashesBetweenNames) {
    WindowsFolder folder;
    scan_enumeration::write_file(folder.path(), "ferrule.toml", "[scan]\n");
    // Nothing has made "build" yet: write_file() has to create missing parent folders, and the
    // next call has to accept one that is already there.
    scan_enumeration::write_file(folder.path(), "build/vendored.c", "a\n");
    scan_enumeration::write_file(folder.path(), "build\\junk.md", "b\n");
    scan_enumeration::write_file(folder.path(), "deep/er\\still/file.txt", "c\n");
    EXPECT_EQ(read_bytes(folder.path() / "ferrule.toml"), "[scan]\n");
    EXPECT_EQ(read_bytes(folder.path() / "build" / "vendored.c"), "a\n");
    EXPECT_EQ(read_bytes(folder.path() / "build" / "junk.md"), "b\n");
    EXPECT_EQ(read_bytes(folder.path() / "deep" / "er" / "still" / "file.txt"), "c\n");
}

TEST(WindowsWriteFile, WritesTheBytesAsTheyAreAndReplacesTheWholeFile) {
    WindowsFolder folder;
    // The length is given because the text holds a null byte, where a plain C string would end: 5
    // + 6 + 5 + 1 + 3 = 20 bytes.
    const std::string raw("line\nnext\r\nlast\n\0end", 20);
    scan_enumeration::write_file(folder.path(), "raw.txt", "a longer first text\n");
    scan_enumeration::write_file(folder.path(), "raw.txt", raw);
    EXPECT_EQ(read_bytes(folder.path() / "raw.txt"), raw);
    // Text mode would put a carriage return before each of the three line feeds and make the file
    // 23 bytes long.
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "raw.txt"), 20u);
    scan_enumeration::write_file(folder.path(), "empty", "");
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "empty"), 0u);
}

TEST(WindowsWriteFile, OverAFolderIsTheSystemsError) {
    WindowsFolder folder;
    std::filesystem::create_directory(folder.path() / "build");
    // Only the start is compared, because the system's message text depends on its language.
    EXPECT_THAT(failure_message([&] { scan_enumeration::write_file(folder.path(), "build", "x"); }),
                StartsWith("the success value was demanded of an operation that failed: Os { "
                           "code: 5, kind: PermissionDenied, message: "));
}

TEST(WindowsScratchDir, UnderAFileIsTheSystemsError) {
    WindowsFolder folder;
    // The system names the temporary folder from TMP without checking that it is one, so the
    // failure comes only when the directory is to be made below this file.
    std::ofstream(folder.path() / "file") << "x";
    const WindowsVariable tmp(L"TMP", (folder.path() / "file").wstring());
    EXPECT_THAT(failure_message([] { scan_enumeration::scratch_dir(); }),
                StartsWith("the success value was demanded of an operation that failed: Os { "
                           "code: 183, kind: AlreadyExists, message: "));
}

struct ExitCase {
    const char* name;
    // Handed to the child as text; `exit_code` is the same 32 bits read as a signed int.
    const char* code;
    int exit_code;
};

void PrintTo(const ExitCase& exit_case, std::ostream* out) {
    *out << exit_case.name;
}

class WindowsChildExit : public testing::TestWithParam<ExitCase> {};

TEST_P(WindowsChildExit, IsAlwaysPresentAsTheSystemReportsIt) {
    WindowsFolder folder;
    const std::vector<std::string> arguments = {"exit", GetParam().code};
    const auto output = scan_enumeration::run_program(PROBE_CHILD_PATH, arguments, folder.path());
    ASSERT_TRUE(output.has_value()) << harness::debug_text(output.error());
    EXPECT_EQ(output.value().exit_code, GetParam().exit_code);
}

// Windows exit codes are unsigned 32-bit numbers. 3221225477 is above the largest int, so it
// appears as 3221225477 - 4294967296 = -1073741819, with none of its bits lost.
INSTANTIATE_TEST_SUITE_P(Codes, WindowsChildExit,
                         testing::Values(ExitCase{"zero", "0", 0}, ExitCase{"one", "1", 1},
                                         ExitCase{"test_failure", "101", 101},
                                         ExitCase{"access_violation", "3221225477", -1073741819}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsWorkTree, HoldsTheFiveFilesWithOnlyTheRootOnesInTheIndex) {
    WindowsFolder folder;
    const WindowsVariable tmp(L"TMP", folder.path().wstring());
    const std::filesystem::path root = scan_enumeration::make_work_tree("off");
    // Compared as bytes, so a line feed written as a carriage return and line feed would show.
    EXPECT_EQ(read_bytes(root / "ferrule.toml"), scan_enumeration::manifest_text("off"));
    EXPECT_EQ(read_bytes(root / "build" / "vendored.c"), "/* [impl->REQ-GENERATED-ONLY] */\n");
    EXPECT_EQ(read_bytes(root / "build" / "junk.md"), "[bad -> tag]\n");
    // `git ls-files` without options lists the index, not the folder. The two files below build/
    // were just read from disk, so their absence from the list shows that they exist without being
    // tracked.
    const std::vector<std::string> arguments = {"ls-files"};
    const auto listed = scan_enumeration::run_program("git", arguments, root);
    ASSERT_TRUE(listed.has_value()) << harness::debug_text(listed.error());
    // Git sorts the index by byte value: "." comes before capitals, and capitals before small
    // letters.
    EXPECT_EQ(listed.value().standard_output, ".gitignore\nCMakeLists.txt\nferrule.toml\n");
}

}  // namespace
