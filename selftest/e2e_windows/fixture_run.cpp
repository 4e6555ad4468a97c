/*
 * Runs the fixture suite as a child process and makes its output comparable from run to run.
 * Expected filtered-out counts are derived from the suite's own listing, so they follow the
 * registry as tests are added; durations and thread numbers, which vary, become fixed letters.
 */
#include "fixture_run.hpp"

#include <regex>

#include "harness_command.hpp"

namespace selftest {

ChildResult run_fixture_suite(
    const std::vector<std::string>& arguments,
    const std::map<std::string, std::optional<std::string>>& environment) {
    return run_child(harness_command(FIXTURE_SUITE_PATH, arguments, environment));
}

std::string filtered_out(std::size_t selected) {
    // The listing's last line counts the whole registry: "N tests, M benchmarks".
    static const std::size_t registry_size = [] {
        // The listing runs in the static's initializer, so later calls reuse its result instead of
        // starting another child.
        ChildResult listing = run_fixture_suite({"--list"});
        std::smatch count;
        // If the closing line is not found, the captures are empty and `std::stoul` throws.
        std::regex_search(listing.out, count, std::regex(R"((\d+) tests?, (\d+) benchmarks?\n$)"));
        return static_cast<std::size_t>(std::stoul(count[1]) + std::stoul(count[2]));
    }();
    // `selected` must not exceed the registry size, as the subtraction is unsigned.
    return std::to_string(registry_size - selected);
}

std::string normalized(std::string text) {
    static const std::regex finished(R"(finished in \d+\.\d\ds)");
    static const std::regex thread_number(R"(' \(\d+\) failed at )");
    text = std::regex_replace(text, finished, "finished in T");
    text = std::regex_replace(text, thread_number, "' (N) failed at ");
    return text;
}

}  // namespace selftest
