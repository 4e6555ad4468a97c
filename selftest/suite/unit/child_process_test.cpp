// Starting children and collecting their output: streams read side by side, the null device as
// standard input, arguments, working directory, environment, exit codes and start errors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "child_process.hpp"
#include "support/render.hpp"
#include "temporary_folder.hpp"

namespace {

using scan_enumeration::CommandOutput;
using scan_enumeration::find_program;
using scan_enumeration::run_program;
using selftest::ScopedVariable;
using selftest::TemporaryFolder;

// The tests start real children, mostly small shell scripts, and compare what run_program() gives
// back. run_shell() turns a start error into an exception, so its callers look straight at the
// output, while the tests of start errors call run_program() and read the error themselves.
// write_script() makes the programs that the lookup tests are to find or pass over. Some tests
// change the environment or the working directory of this process, which lookups and children
// depend on, so they must not run side by side in one process.
CommandOutput run_shell(const std::string& script, const std::filesystem::path& directory = "/",
                        std::vector<std::string> extra = {}) {
    // After `-c script`, sh takes the next word as $0. The extra "sh" fills that place, so that
    // extra[0] arrives as $1 and "$@" holds exactly the extra arguments.
    std::vector<std::string> arguments = {"-c", script, "sh"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    auto output = run_program("/bin/sh", arguments, directory);
    if (!output) {
        throw std::runtime_error(harness::debug_text(output.error()));
    }
    return std::move(output).value();
}

// The permissions come last because a file without write permission could not be opened for
// writing. They replace the old bits entirely, so owner_read leaves nobody an execute bit. The
// stream is closed by then; Linux refuses to execute a file that is still open for writing.
void write_script(const std::filesystem::path& path, std::filesystem::perms permissions) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\necho found\n";
    std::filesystem::permissions(path, permissions);
}

TEST(RunProgram, ReadsMegabytesFromBothStreamsWhicheverFillsFirst) {
    // Standard error fills its pipe first, then standard output, then standard error again: a
    // reader that waits on either stream alone leaves the child blocked on the other.
    CommandOutput output = run_shell(
        "head -c 3000000 /dev/zero | tr '\\0' e >&2; head -c 5000000 /dev/zero | tr '\\0' o; "
        "head -c 2000000 /dev/zero | tr '\\0' E >&2");
    EXPECT_EQ(output.exit_code, 0);
    // Checked apart from the content, so that a short read shows as a plain number.
    EXPECT_EQ(output.standard_output.size(), 5000000u);
    EXPECT_EQ(output.standard_output, std::string(5000000, 'o'));
    // The letter changes between the two bursts, so bytes lost or swapped where they meet would
    // show.
    EXPECT_EQ(output.standard_error, std::string(3000000, 'e') + std::string(2000000, 'E'));
}

TEST(RunProgram, StandardInputIsTheNullDevice) {
    // `read` fails at once on the null device. With an inherited terminal it would wait for a line
    // instead.
    CommandOutput output =
        run_shell("if read -r line; then echo \"read $line\"; else echo end of input; fi");
    EXPECT_EQ(output.standard_output, "end of input\n");
}

TEST(RunProgram, PassesEachArgumentWholeAndRunsInTheDirectory) {
    TemporaryFolder folder;
    // The shell may print the directory with symbolic links resolved, so the expected path is
    // resolved too.
    const auto directory = std::filesystem::canonical(folder.path());
    // printf repeats its format for each argument, so the brackets show where each one starts and
    // ends: the empty argument must appear as "[]", and "a b" must not be split.
    CommandOutput output =
        run_shell("pwd; printf '[%s]' \"$@\"", directory, {"a b", "", "c\"d", "--json"});
    EXPECT_EQ(output.standard_output, directory.string() + "\n[a b][][c\"d][--json]");
    EXPECT_EQ(output.standard_error, "");
}

TEST(RunProgram, ChildInheritsTheEnvironment) {
    // Set in this process only; run_shell() hands over no environment of its own, so the child can
    // know the value only by inheriting it.
    ScopedVariable probe("SUITE_PROBE", "two words");
    EXPECT_EQ(run_shell("printf %s \"$SUITE_PROBE\"").standard_output, "two words");
}

struct ExitCase {
    const char* name;
    const char* script;
    // Empty when a signal ended the child, since there is no exit code then.
    std::optional<int> exit_code;
};

class RunProgramExit : public testing::TestWithParam<ExitCase> {};

TEST_P(RunProgramExit, ReportsTheExitCodeOrNoneForASignal) {
    EXPECT_EQ(run_shell(GetParam().script).exit_code, GetParam().exit_code);
}

// 255 is the largest code a POSIX child can pass on. In the last case $$ is the shell's own
// process id, so the shell kills itself and never exits with a code.
INSTANTIATE_TEST_SUITE_P(
    Codes, RunProgramExit,
    testing::Values(ExitCase{"zero", "exit 0", 0}, ExitCase{"three", "exit 3", 3},
                    ExitCase{"after_output", "echo out; echo err >&2; exit 255", 255},
                    ExitCase{"killed", "kill -9 $$", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct StartFailure {
    const char* name;
    // The program, relative to a scratch folder that holds "plain" (not executable) and "dir/".
    const char* program;
    // Relative to the same folder; "gone" is never created there.
    const char* directory;
    const char* rendering;
};

class RunProgramStartFailure : public testing::TestWithParam<StartFailure> {};

TEST_P(RunProgramStartFailure, IsAnOperatingSystemError) {
    TemporaryFolder folder;
    // With no execute bit for anyone, the start is refused even when the tests run as root.
    write_script(folder.path() / "plain", std::filesystem::perms::owner_read);
    std::filesystem::create_directory(folder.path() / "dir");
    write_script(folder.path() / "dir/tool", std::filesystem::perms::owner_all);
    const StartFailure& failure = GetParam();
    auto output = run_program((folder.path() / failure.program).string(), {},
                              folder.path() / failure.directory);
    ASSERT_FALSE(output.has_value());
    EXPECT_EQ(harness::debug_text(output.error()), failure.rendering);
}

// The last case uses dir/tool, which can be executed, so its NotFound can only come from the
// working directory. Executing a folder is reported as a permission error, the same as for a file
// that is not executable.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunProgramStartFailure,
    testing::Values(
        StartFailure{"missing_program", "missing", ".",
                     R"(Os { code: 2, kind: NotFound, message: "No such file or directory" })"},
        StartFailure{"not_executable", "plain", ".",
                     R"(Os { code: 13, kind: PermissionDenied, message: "Permission denied" })"},
        StartFailure{"directory_as_program", "dir", ".",
                     R"(Os { code: 13, kind: PermissionDenied, message: "Permission denied" })"},
        StartFailure{"missing_working_directory", "dir/tool", "gone",
                     R"(Os { code: 2, kind: NotFound, message: "No such file or directory" })"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindProgram, SearchesPathInOrderForAnExecutableFile) {
    TemporaryFolder folder;
    const auto& root = folder.path();
    // Each PATH entry before "first" holds one thing the search must pass over: a folder that does
    // not exist, a file without an execute bit, and a folder named like the program. "second"
    // would be found only if the order were not kept.
    write_script(root / "plain/tool", std::filesystem::perms::owner_read);
    std::filesystem::create_directories(root / "named_dir/tool");
    write_script(root / "first/tool", std::filesystem::perms::owner_all);
    write_script(root / "second/tool", std::filesystem::perms::owner_all);
    ScopedVariable path("PATH", (root / "missing").string() + ":" + (root / "plain").string() +
                                    ":" + (root / "named_dir").string() + ":" +
                                    (root / "first").string() + ":" + (root / "second").string());
    auto found = find_program("tool");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found.value(), (root / "first/tool").string());
    // The bare name goes through the same search when a program is run, not only when it is looked
    // up.
    auto output = run_program("tool", {}, root);
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(output.value().standard_output, "found\n");
}

TEST(FindProgram, BareNameNowhereOnPathIsProgramNotFound) {
    TemporaryFolder folder;
    ScopedVariable path("PATH", folder.path().string());
    auto found = run_program("git", {}, folder.path());
    ASSERT_FALSE(found.has_value());
    // Rendered as "Error", not "Os" with a code: the search itself failed, and no system call's
    // error is passed on.
    EXPECT_EQ(harness::debug_text(found.error()),
              R"(Error { kind: NotFound, message: "program not found" })");
}

TEST(FindProgram, NameWithASlashIsUsedWithoutSearchFromTheSuitesDirectory) {
    ScopedVariable path("PATH", "/nonexistent");
    auto found = find_program("relative/tool");
    ASSERT_TRUE(found.has_value());
    // A relative name with a slash is made absolute against this process's directory, before any
    // child changes to its own.
    EXPECT_EQ(found.value(), (std::filesystem::current_path() / "relative/tool").string());
    // Nothing checks that the file exists; a missing one shows only when it is started.
    EXPECT_EQ(find_program("/absent/tool").value(), "/absent/tool");
}

TEST(FindProgram, RelativePathEntriesNameProgramsFromTheSuitesDirectory) {
    TemporaryFolder folder;
    write_script(folder.path() / "bin/tool", std::filesystem::perms::owner_all);
    const std::filesystem::path work = folder.path() / "work";
    std::filesystem::create_directory(work);
    const std::filesystem::path suite_directory = std::filesystem::current_path();
    // "bin" names a folder from here but not from `work`, where the child runs. A search made
    // after the change to the child's directory would find nothing.
    std::filesystem::current_path(folder.path());
    ScopedVariable path("PATH", "bin");
    auto output = run_program("tool", {}, work);
    // Restored before the assertion, which returns from the test when it fails and would leave
    // later tests in the wrong directory.
    std::filesystem::current_path(suite_directory);
    ASSERT_TRUE(output.has_value()) << harness::debug_text(output.error());
    EXPECT_EQ(output.value().standard_output, "found\n");
}

}  // namespace
