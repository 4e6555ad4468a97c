/*
 * Runs the fixture suite as a child process and turns what it prints into values and text that
 * report tests can compare. Each run here goes through run_fixture_suite. The two helpers that ask
 * about the suite itself parse its own listing, so expected counts and positions follow the
 * registry.
 */
#include "fixture_run.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "harness_command.hpp"
#include "report_checks.hpp"

namespace selftest {

ChildCommand fixture_suite(const std::vector<std::string>& arguments,
                           const std::map<std::string, std::optional<std::string>>& environment) {
    return harness_command(FIXTURE_SUITE_PATH, arguments, environment);
}

ChildResult run_fixture_suite(
    const std::vector<std::string>& arguments,
    const std::map<std::string, std::optional<std::string>>& environment) {
    return run_child(fixture_suite(arguments, environment));
}

std::string filtered_out(std::size_t selected) {
    // The listing's last line counts the whole registry: "N tests, M benchmarks".
    static const std::size_t registry_size = [] {
        // The static initialiser makes this child run happen once per process, on the first call.
        ChildResult listing = run_fixture_suite({"--list"});
        std::smatch count;
        std::regex_search(listing.out, count, std::regex(R"((\d+) tests?, (\d+) benchmarks?\n$)"));
        return static_cast<std::size_t>(std::stoul(count[1]) + std::stoul(count[2]));
    }();
    // Benchmarks count too: a listing ending in "40 tests, 2 benchmarks" with 4 selected gives
    // "38". The subtraction is unsigned, so selected must not exceed the registry size.
    return std::to_string(registry_size - selected);
}

std::string listed_position(const std::string& test) {
    ChildResult listing =
        run_fixture_suite({"-Z", "unstable-options", "--format", "json", "--list", "--exact", test},
                          {{"TEST_ALLOW_UNSTABLE", "1"}});
    // The suite's opening line, the test's line, the suite's closing line.
    const std::vector<JsonObject> lines = parsed_json_lines(listing.out);
    if (lines.size() != 3) {
        ADD_FAILURE() << "the listing of " << test << " is not one test:\n" << listing.out;
        return {};
    }
    return member(lines[1], "source_path") + ":" + member(lines[1], "start_line") + ":" +
           member(lines[1], "start_col");
}

std::string normalized(std::string text) {
    static const std::regex finished(R"(finished in \d+\.\d\ds)");
    static const std::regex exec_time(R"( <\d+\.\d\d\ds>)");
    // The closing quote of the test name anchors the match to the thread line.
    static const std::regex thread_number(R"(' \(\d+\) failed at )");
    // The class holds e and - so that a time like 1e-05 is replaced whole.
    static const std::regex json_time(R"("exec_time": [0-9.e-]+)");
    text = std::regex_replace(text, finished, "finished in T");
    text = std::regex_replace(text, exec_time, " <T>");
    text = std::regex_replace(text, thread_number, "' (N) failed at ");
    text = std::regex_replace(text, json_time, "\"exec_time\": T");
    return text;
}

}  // namespace selftest
