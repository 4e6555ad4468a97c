// The search for a program named without a folder on Windows: the folders of PATH in order, each
// with the extensions of PATHEXT in order; "program not found" when none holds one.
#include <gtest/gtest.h>

#include <fstream>

#include "child_process.hpp"
#include "support/render.hpp"
#include "support/wide_text.hpp"
#include "windows_helpers.hpp"

namespace {

using scan_enumeration::find_program;
using selftest::WindowsFolder;
using selftest::WindowsVariable;

std::filesystem::path found(const std::string& program) {
    auto path = find_program(program);
    if (!path) {
        throw std::runtime_error(harness::debug_text(path.error()));
    }
    return harness::to_wide(path.value()).value();
}

void touch(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

TEST(WindowsProgramSearch, TriesEachFolderOfPathWithEachExtensionInTurn) {
    WindowsFolder folder;
    const auto& root = folder.path();
    std::filesystem::create_directories(root / "folder_named" / "tool.com");
    touch(root / "first" / "tool.bat");
    touch(root / "first" / "tool.txt");
    touch(root / "second" / "tool.exe");
    touch(root / "second" / "tool.com");
    const WindowsVariable extensions(L"PATHEXT", L".COM;.EXE;.BAT");
    const std::wstring missing = (root / "missing").wstring();
    const WindowsVariable path(L"PATH", missing + L";" + (root / "folder_named").wstring() +
                                            L";;\"" + (root / "first").wstring() + L"\";" +
                                            (root / "second").wstring());
    EXPECT_EQ(found("tool"), root / "first" / "tool.BAT");
    EXPECT_EQ(found("tool.exe"), root / "second" / "tool.exe");
    const WindowsVariable fewer(L"PATH", (root / "second").wstring());
    EXPECT_EQ(found("tool"), root / "second" / "tool.COM");
}

TEST(WindowsProgramSearch, TakesTheUsualExtensionsWithoutPathext) {
    WindowsFolder folder;
    touch(folder.path() / "bin" / "tool.cmd");
    const WindowsVariable extensions(L"PATHEXT", std::nullopt);
    const WindowsVariable path(L"PATH", (folder.path() / "bin").wstring());
    EXPECT_EQ(found("tool"), folder.path() / "bin" / "tool.CMD");
}

TEST(WindowsProgramSearch, BareNameNowhereOnPathIsProgramNotFound) {
    WindowsFolder folder;
    const WindowsVariable path(L"PATH", folder.path().wstring());
    const std::vector<std::string> arguments = {"init"};
    const auto output = scan_enumeration::run_program("git", arguments, folder.path());
    ASSERT_FALSE(output.has_value());
    EXPECT_EQ(harness::debug_text(output.error()),
              R"(Error { kind: NotFound, message: "program not found" })");
}

TEST(WindowsProgramSearch, NameWithAFolderIsUsedWithoutSearchFromTheSuitesFolder) {
    const WindowsVariable path(L"PATH", L"C:\\nonexistent");
    const std::filesystem::path here = std::filesystem::current_path();
    EXPECT_EQ(found("relative/tool"), here / "relative" / "tool");
    EXPECT_EQ(found("relative\\tool"), here / "relative" / "tool");
    EXPECT_EQ(found("C:\\absent\\tool"), std::filesystem::path("C:\\absent\\tool"));
}

}  // namespace
