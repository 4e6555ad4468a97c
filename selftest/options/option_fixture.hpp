// Shared by the option-stage tests: an environment made of a fixed table that records which
// variables were looked up, and a readable printout of the stage's results.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "options/option_stage.hpp"
#include "report/report_formats.hpp"

namespace option_tests {

class FakeEnvironment : public harness::Environment {
  public:
    // Takes the table by value and moves it in, so the fixture owns its variables and the
    // process's real environment plays no part in a test.
    explicit FakeEnvironment(std::map<std::string, std::string> variables)
        : variables_(std::move(variables)) {}

    // An absent variable gives nullopt, while one set to "" gives an optional holding "", so a
    // test can tell unset from empty.
    std::optional<std::string> get(std::string_view name) const override {
        // Recorded before the search, so a lookup that finds nothing still counts as a lookup.
        looked_up_.emplace_back(name);
        const auto found = variables_.find(std::string(name));
        return found == variables_.end() ? std::nullopt : std::optional(found->second);
    }

    // Compares whole names. Repeated lookups stay in the list as duplicates, which does not change
    // the answer.
    bool was_looked_up(std::string_view name) const {
        return std::find(looked_up_.begin(), looked_up_.end(), name) != looked_up_.end();
    }

  private:
    std::map<std::string, std::string> variables_;
    // Mutable because get() is const in the interface yet has to add to the record.
    mutable std::vector<std::string> looked_up_;
};

// Takes the environment by reference, so a test that keeps its own FakeEnvironment can call
// was_looked_up() on it after parsing.
inline harness::OptionStageResult parse(const std::vector<std::string>& arguments,
                                        const harness::Environment& environment) {
    return harness::parse_options(arguments, environment, harness::output_formats());
}

inline harness::OptionStageResult parse(const std::vector<std::string>& arguments,
                                        std::map<std::string, std::string> variables = {}) {
    // The temporary binds to the Environment overload and lives until that call has returned. Its
    // lookup record goes with it.
    return parse(arguments, FakeEnvironment(std::move(variables)));
}

// The environment that permits the unstable-options mode.
inline std::map<std::string, std::string> unstable_permitted(
    std::map<std::string, std::string> variables = {}) {
    // emplace leaves an existing entry alone, so a caller that passes its own TEST_ALLOW_UNSTABLE
    // keeps that value.
    variables.emplace("TEST_ALLOW_UNSTABLE", "1");
    return variables;
}

}  // namespace option_tests

namespace harness {

// The PrintTo functions stand in the namespace of the types they print, where GoogleTest finds
// them by argument-dependent lookup. This one must be declared before the RunConfig printer that
// calls it.
inline void PrintTo(const TimeThreshold& threshold, std::ostream* out) {
    *out << threshold.warn.count() << "ns," << threshold.critical.count() << "ns";
}

inline void PrintTo(const RunConfig& c, std::ostream* out) {
    // Quotes each item, so {"a", ""} prints as ["a" "" ] and an empty string differs visibly from
    // an empty list, [].
    const auto list = [&](const std::vector<std::string>& items) {
        *out << '[';
        for (const std::string& item : items) {
            *out << '"' << item << "\" ";
        }
        *out << ']';
    };
    *out << "RunConfig{filters=";
    list(c.filters);
    *out << " skip=";
    list(c.skip);
    *out << " exact=" << c.filter_exact << " run_ignored=" << static_cast<int>(c.run_ignored)
         << " exclude_should_fail=" << c.exclude_should_fail << " run_tests=" << c.run_tests
         << " bench=" << c.bench_benchmarks << " list=" << c.list
         << " logfile=" << (c.logfile ? '"' + *c.logfile + '"' : "none")
         << " nocapture=" << c.nocapture
         << " test_threads=" << (c.test_threads ? std::to_string(*c.test_threads) : "none")
         << " colour=" << static_cast<int>(c.colour) << " format=" << c.format
         << " show_output=" << c.show_output << " fail_fast=" << c.fail_fast << " time=";
    // An unset time_options prints as "off", which keeps it apart from options that are present
    // but hold zero or false values.
    if (c.time_options) {
        *out << "{error_on_excess=" << c.time_options->error_on_excess << " unit=";
        PrintTo(c.time_options->unit, out);
        *out << " integration=";
        PrintTo(c.time_options->integration, out);
        *out << " doctest=";
        PrintTo(c.time_options->doctest, out);
        *out << '}';
    } else {
        *out << "off";
    }
    *out << " shuffle=" << c.shuffle
         << " seed=" << (c.shuffle_seed ? std::to_string(*c.shuffle_seed) : "none") << '}';
}

inline void PrintTo(const HelpRequested&, std::ostream* out) {
    *out << "HelpRequested";
}

inline void PrintTo(const OptionError& error, std::ostream* out) {
    *out << "OptionError{\"" << error.message << "\"}";
}

inline void PrintTo(const MainThreadFailure& failure, std::ostream* out) {
    *out << "MainThreadFailure{\"" << failure.message << "\"}";
}

}  // namespace harness
