// Every option the command line knows, in one table: the scanner reads the command line by it and
// the help text shows it, in this order. Repeated options are looked for in this order too.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace harness {

struct OptionEntry {
    char letter = '\0';            // '\0' when the option has no short form
    std::string_view long_name;    // empty when the option has only a letter
    bool takes_value = false;      // a flag takes none
    std::string_view placeholder;  // the value's name in the help text
    std::string_view description;  // its help lines separated by '\n'; empty for a hidden spelling

    // The name an option is reported under: its long name, or its letter when it has none.
    constexpr std::string_view name() const {
        return long_name.empty() ? std::string_view(&letter, 1) : long_name;
    }
};

inline constexpr OptionEntry option_table[] = {
    {'\0', "include-ignored", false, "", "Run ignored and not ignored tests"},
    {'\0', "ignored", false, "", "Run only ignored tests"},
    {'\0', "force-run-in-process", false, "",
     "Force tests to run in-process when the build ends the process on a failure instead of "
     "unwinding"},
    {'\0', "exclude-should-fail", false, "", "Exclude tests marked as expected to fail"},
    {'\0', "test", false, "", "Run tests and not benchmarks"},
    {'\0', "bench", false, "", "Run benchmarks instead of tests"},
    {'\0', "list", false, "", "List all tests and benchmarks"},
    {'\0', "fail-fast", false, "", "Don't start new tests after the first failure"},
    {'h', "help", false, "", "Display this message"},
    {'\0', "logfile", true, "PATH", "Write logs to the specified file (deprecated)"},
    {'\0', "no-capture", false, "",
     "don't capture stdout/stderr of each task, allow printing directly"},
    // The hidden older spelling of --no-capture.
    {'\0', "nocapture", false, "", ""},
    {'\0', "test-threads", true, "n_threads",
     "Number of threads used for running tests in parallel"},
    {'\0', "skip", true, "FILTER",
     "Skip tests whose names contain FILTER (this flag can be used multiple times)"},
    {'q', "quiet", false, "",
     "Display one character per test instead of one line. Alias to --format=terse"},
    {'\0', "exact", false, "", "Exactly match filters rather than by substring"},
    {'\0', "color", true, "auto|always|never",
     "Configure coloring of output:\n"
     "auto   = colorize if stdout is a tty and tests are run on serially (default);\n"
     "always = always colorize output;\n"
     "never  = never colorize output;"},
    // The placeholder and the lines after the first come from the output formats.
    {'\0', "format", true, "", "Configure formatting of output:"},
    {'\0', "show-output", false, "", "Show captured stdout of successful tests"},
    {'Z', "", true, "unstable-options",
     "Enable the flags of the unstable-options mode:\n"
     "unstable-options = Allow use of experimental features"},
    {'\0', "report-time", false, "",
     "Show execution time of each test.\n"
     "The thresholds for colorized output can be set through the `TEST_TIME_UNIT`, "
     "`TEST_TIME_INTEGRATION` and `TEST_TIME_DOCTEST` environment variables.\n"
     "Expected format of environment variable is `VARIABLE=WARN_TIME,CRITICAL_TIME`.\n"
     "Durations must be specified in milliseconds, e.g. `500,2000` means that the warn time\n"
     "is 0.5 seconds, and the critical time is 2 seconds.\n"
     "Not available for --format=terse"},
    {'\0', "ensure-time", false, "",
     "Treat excess of the test execution time limit as error.\n"
     "The thresholds for this option can be set through the `TEST_TIME_UNIT`, "
     "`TEST_TIME_INTEGRATION` and `TEST_TIME_DOCTEST` environment variables.\n"
     "Expected format of environment variable is `VARIABLE=WARN_TIME,CRITICAL_TIME`.\n"
     "`CRITICAL_TIME` here means the limit that should not be exceeded by test."},
    {'\0', "shuffle", false, "", "Run tests in random order"},
    {'\0', "shuffle-seed", true, "SEED",
     "Run tests in random order; seed the random number generator with SEED"},
};

inline constexpr std::size_t option_count = std::size(option_table);

// An option by its row in the table.
struct OptionId {
    std::size_t index;
    constexpr const OptionEntry& entry() const { return option_table[index]; }
    bool operator==(const OptionId&) const = default;
};

// The option reported under `name`; a name the table does not hold does not compile.
consteval OptionId option(std::string_view name) {
    for (std::size_t i = 0; i < option_count; ++i) {
        if (option_table[i].name() == name) {
            return {i};
        }
    }
    throw "no option of that name in the option table";
}

}  // namespace harness
