/*
 * Runs a suite executable as a child process with a chosen temporary directory and reads facts
 * back out of the report it printed. The captured output is kept whole in the run's result, and
 * each query searches that text afresh, so queries can be made in any order. A part of the report
 * that is absent or malformed comes back as an empty or absent value, which leaves the verdict to
 * the calling test.
 */
#include "suite_run.hpp"

#include <algorithm>
#include <regex>

#include "harness_command.hpp"

namespace selftest {

namespace {

constexpr std::string_view backtrace_hint =
    "note: run with `BACKTRACE=1` environment variable to display a backtrace\n";

}  // namespace

std::string SuiteRun::outcome(std::string_view test) const {
    // The leading line feed ties the match to the start of a line, so a name quoted inside other
    // output is not taken for the result.
    const std::string line_start = "\ntest " + std::string(test) + " ... ";
    const auto at = result.out.find(line_start);
    if (at == std::string::npos) {
        return {};
    }
    const auto word = at + line_start.size();
    return result.out.substr(word, result.out.find('\n', word) - word);
}

std::optional<std::string> SuiteRun::failure_message(std::string_view test) const {
    const std::string& out = result.out;
    const std::string heading = "\n---- " + std::string(test) + " stdout ----\n\n";
    const auto at = out.find(heading);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    // The match object keeps iterators into the searched string, so `rest` has to be a named
    // string that outlives it.
    const std::string rest = out.substr(at + heading.size());
    std::smatch thread_line;
    const std::regex expected_thread_line(
        "^thread '" + std::string(test) +
        R"(' \(\d+\) failed at tests/scan_enumeration/[a-z_]+\.cpp:\d+:\d+:\n)");
    if (!std::regex_search(rest, thread_line, expected_thread_line)) {
        return std::nullopt;
    }
    // The captured output ends in a line feed; one more line feed separates it from the next
    // test's heading or from the closing list of failures.
    const std::string body = rest.substr(thread_line.length());
    // A marker that is not found yields npos, the largest value, so `min` picks the nearer marker
    // present. For "m\n\n---- b" the match starts at index 2 and leaves "m\n".
    const auto end = std::min(body.find("\n---- "), body.find("\n\nfailures:\n"));
    std::string message = body.substr(0, end);
    if (message.ends_with(backtrace_hint)) {
        message.resize(message.size() - backtrace_hint.size());
    }
    if (!message.ends_with('\n')) {
        return std::nullopt;
    }
    message.pop_back();
    return message;
}

std::string bundled_suite() {
    return BUNDLED_SUITE_PATH;
}

std::string stand_in_suite(std::string_view checker) {
    return std::string(STAND_IN_SUITES_DIR) + "/scan_enumeration_with_" + std::string(checker);
}

SuiteRun run_suite(const std::string& suite, const std::filesystem::path& temporary_directory,
                   const std::vector<std::string>& arguments,
                   const std::map<std::string, std::optional<std::string>>& environment) {
    std::map<std::string, std::optional<std::string>> settings = environment;
    // `emplace` does not overwrite, so a TMPDIR given in `environment` takes precedence over
    // `temporary_directory`.
    settings.emplace("TMPDIR", temporary_directory.string());
    ChildCommand command = harness_command(suite, arguments, settings);
    return SuiteRun{run_child(command)};
}

std::vector<std::string> scratch_directories(const std::filesystem::path& temporary_directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temporary_directory)) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory iteration has no defined order, so the names are sorted to give callers a stable
    // result.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace selftest
