/*
 * Scans the command line, then takes the result and the environment through a fixed series of
 * checks that fill one configuration. A check that finds a problem hands back a finished result,
 * which ends the series, so the half-filled configuration is dropped. Whether the unstable-options
 * mode is on is settled early, because the flag, shuffle and format checks depend on it. Mistakes
 * on the command line come back as OptionError, malformed environment values as MainThreadFailure.
 */
#include "options/option_stage.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>

#include "options/number_rule.hpp"
#include "options/option_scan.hpp"

namespace harness {

namespace {

// The refusal of a flag, option or format that only the unstable-options mode accepts.
OptionError unstable_only(std::string_view what, std::string_view name) {
    return {"the " + std::string(what) + " \"" + std::string(name) +
            "\" is accepted only in the unstable-options mode; turn that mode on with "
            "-Z unstable-options"};
}

OptionError unstable_not_permitted() {
    return {
        "the option \"Z\" is accepted only when the unstable-options mode is permitted, which "
        "setting TEST_ALLOW_UNSTABLE does"};
}

// A threshold of milliseconds as nanoseconds, saturating where nanoseconds run out: such a
// threshold is never reached by a real test anyway.
std::chrono::nanoseconds from_milliseconds(std::uint64_t milliseconds) {
    using std::chrono::nanoseconds;
    // The division rounds down, so multiplying any value up to the limit by 1,000,000 cannot
    // overflow; 500 becomes 500,000,000 nanoseconds.
    constexpr auto limit = static_cast<std::uint64_t>(nanoseconds::max().count() / 1'000'000);
    return milliseconds > limit
               ? nanoseconds::max()
               : nanoseconds(static_cast<nanoseconds::rep>(milliseconds) * 1'000'000);
}

// Reads "WARN,CRITICAL" (milliseconds) from `variable`; an unset variable keeps `threshold`.
std::optional<MainThreadFailure> read_threshold(const Environment& environment,
                                                std::string_view variable,
                                                TimeThreshold& threshold) {
    const std::optional<std::string> text = environment.text(variable);
    if (!text) {
        return std::nullopt;
    }
    const std::string name(variable);
    // Only the first comma splits: "1,2,3" gives "1" and "2,3", and the second piece then fails as
    // a number. "500," fails the same way on its empty second piece.
    const std::size_t comma = text->find(',');
    if (comma == std::string::npos) {
        return MainThreadFailure{"Duration variable " + name +
                                 " expected to have 2 numbers separated by comma, but got " +
                                 *text};
    }
    std::uint64_t milliseconds[2];
    const std::string pieces[2] = {text->substr(0, comma), text->substr(comma + 1)};
    for (int i = 0; i < 2; ++i) {
        const auto number = parse_number(pieces[i]);
        if (!number) {
            return MainThreadFailure{"Duration value in variable " + name +
                                     " is expected to be a number, but got " + pieces[i]};
        }
        milliseconds[i] = number.value();
    }
    // Equal times pass. The comparison uses the raw milliseconds because two different values past
    // the saturation limit would become equal once converted.
    if (milliseconds[0] > milliseconds[1]) {
        return MainThreadFailure{
            "Test execution warn time should be less or equal to the critical time"};
    }
    // Written only after every check has passed, so a failure leaves the caller's threshold as it
    // was.
    threshold = {from_milliseconds(milliseconds[0]), from_milliseconds(milliseconds[1])};
    return std::nullopt;
}

std::optional<MainThreadFailure> read_time_thresholds(const Environment& environment,
                                                      TimeOptions& options) {
    // The pairs hold pointers, so each pass writes straight into the caller's options. The list
    // order decides which of several malformed variables is reported.
    for (auto [variable, threshold] : {std::pair{"TEST_TIME_UNIT", &options.unit},
                                       std::pair{"TEST_TIME_INTEGRATION", &options.integration},
                                       std::pair{"TEST_TIME_DOCTEST", &options.doctest}}) {
        if (auto failure = read_threshold(environment, variable, *threshold)) {
            return failure;
        }
    }
    return std::nullopt;
}

// The match is exact and case-sensitive; for other text the caller builds the error message.
std::optional<ColourMode> colour_mode(std::string_view text) {
    if (text == "auto") {
        return ColourMode::auto_;
    }
    if (text == "always") {
        return ColourMode::always;
    }
    if (text == "never") {
        return ColourMode::never;
    }
    return std::nullopt;
}

// Turns the scanned command line into the run configuration, one check after another; the order
// of the checks decides which error a command line with several problems reports.
class Interpreter {
  public:
    Interpreter(const ScannedArguments& arguments, const Environment& environment,
                std::span<const OutputFormat> formats)
        : arguments_(arguments), environment_(environment), formats_(formats) {}

    OptionStageResult run() {
        // Comes before every other check here, so help is given even when, say, -Z is not
        // permitted.
        if (present(option("help"))) {
            return HelpRequested{};
        }
        if (present(option("Z"))) {
            // Only the variable's presence counts; its value is not examined, so "0" permits the
            // mode too.
            if (!environment_.text("TEST_ALLOW_UNSTABLE")) {
                return unstable_not_permitted();
            }
            if (arguments_.value(option("Z")) != "unstable-options") {
                return OptionError{"Unrecognized option to `Z`"};
            }
            unstable_ = true;
        }
        if (!unstable_) {
            // The first flag in this list is the one reported, whatever the command-line order:
            // --report-time --fail-fast names fail-fast. The shuffle options and --format test the
            // mode in their own steps.
            for (OptionId flag :
                 {option("force-run-in-process"), option("exclude-should-fail"),
                  option("fail-fast"), option("report-time"), option("ensure-time")}) {
                if (present(flag)) {
                    return unstable_only("flag", flag.entry().name());
                }
            }
        }
        config_.exclude_should_fail = present(option("exclude-should-fail"));
        config_.fail_fast = present(option("fail-fast"));
        // Either flag switches timing on, and the threshold variables are read only then, so a
        // malformed one goes unnoticed in a run without these flags.
        if (present(option("report-time")) || present(option("ensure-time"))) {
            TimeOptions time_options;
            time_options.error_on_excess = present(option("ensure-time"));
            if (auto failure = read_time_thresholds(environment_, time_options)) {
                return *failure;
            }
            config_.time_options = time_options;
        }
        // An engaged optional means stop with the result inside; an empty one means carry on.
        if (auto result = read_shuffle()) {
            return std::move(*result);
        }
        read_selection();
        config_.logfile = optional_value(option("logfile"));
        // read_selection has already let --include-ignored win, but this refusal keeps that choice
        // from reaching a caller.
        if (present(option("include-ignored")) && present(option("ignored"))) {
            return OptionError{
                "the options --include-ignored and --ignored are mutually exclusive"};
        }
        // Must come before read_test_engine_settings, which appends to this list; assigning
        // afterwards would wipe out the filter it adds.
        config_.filters = arguments_.filters;
        read_capture();
        if (auto result = read_output_options()) {
            return std::move(*result);
        }
        if (auto result = read_test_engine_settings()) {
            return std::move(*result);
        }
        // Moving empties the member, so run() is good for one call per Interpreter.
        return std::move(config_);
    }

  private:
    using Stop = std::optional<OptionStageResult>;

    bool present(OptionId id) const { return arguments_.present(id); }

    // The presence test is required: value() takes the front of a vector that is empty for an
    // absent option.
    std::optional<std::string> optional_value(OptionId id) const {
        return present(id) ? std::optional(arguments_.value(id)) : std::nullopt;
    }

    // --shuffle, --shuffle-seed and, in the unstable-options mode, the variables that stand in for
    // them; a seed from either source turns shuffling on.
    Stop read_shuffle() {
        // With the flag given, TEST_SHUFFLE is not consulted, so setting it to "0" does not cancel
        // --shuffle.
        if (present(option("shuffle"))) {
            if (!unstable_) {
                return unstable_only("flag", option("shuffle").entry().name());
            }
            config_.shuffle = true;
        } else if (unstable_) {
            const auto variable = environment_.text("TEST_SHUFFLE");
            // Only the exact text "0" means off; "false" turns shuffling on.
            config_.shuffle = variable && *variable != "0";
        }
        if (present(option("shuffle-seed"))) {
            if (!unstable_) {
                return unstable_only("option", option("shuffle-seed").entry().name());
            }
            const auto seed = parse_number(arguments_.value(option("shuffle-seed")));
            if (!seed) {
                return OptionError{
                    "argument for --shuffle-seed must be a number (error: " + seed.error() + ")"};
            }
            config_.shuffle_seed = seed.value();
        } else if (unstable_) {
            // Reached only without --shuffle-seed, so a malformed variable does no harm when the
            // option supplies the seed.
            if (const auto variable = environment_.text("TEST_SHUFFLE_SEED")) {
                const auto seed = parse_number(*variable);
                if (!seed) {
                    return MainThreadFailure{"TEST_SHUFFLE_SEED is `" + *variable +
                                             "`, should be a number."};
                }
                config_.shuffle_seed = seed.value();
            }
        }
        // Runs after both sources are read, so a seed overrides TEST_SHUFFLE=0. The test is for
        // presence, so a seed of 0 counts as well.
        config_.shuffle = config_.shuffle || config_.shuffle_seed.has_value();
        return std::nullopt;
    }

    void read_selection() {
        if (present(option("include-ignored"))) {
            config_.run_ignored = RunIgnored::yes;
        } else if (present(option("ignored"))) {
            config_.run_ignored = RunIgnored::only;
        }
        config_.filter_exact = present(option("exact"));
        config_.list = present(option("list"));
        config_.skip = arguments_.values(option("skip"));
        config_.bench_benchmarks = present(option("bench"));
        // --bench alone turns tests off, --bench with --test runs both kinds, and neither flag
        // leaves tests on.
        config_.run_tests = !present(option("bench")) || present(option("test"));
    }

    // TEST_NOCAPTURE is consulted only when neither capture option is given.
    void read_capture() {
        // Either spelling settles the matter, so TEST_NOCAPTURE=0 cannot bring capture back.
        if (present(option("no-capture")) || present(option("nocapture"))) {
            config_.nocapture = true;
        } else if (const auto variable = environment_.text("TEST_NOCAPTURE")) {
            config_.nocapture = *variable != "0";
        }
    }

    // --test-threads, --color, --format (with -q as its fallback) and --show-output.
    Stop read_output_options() {
        if (present(option("test-threads"))) {
            const auto threads = parse_number(arguments_.value(option("test-threads")));
            if (!threads) {
                return OptionError{"argument for --test-threads must be a number > 0 (error: " +
                                   threads.error() + ")"};
            }
            // The number rule accepts 0, so zero needs a refusal of its own.
            if (threads.value() == 0) {
                return OptionError{"argument for --test-threads must not be 0"};
            }
            config_.test_threads = static_cast<std::size_t>(threads.value());
        }
        if (present(option("color"))) {
            const std::string& text = arguments_.value(option("color"));
            const auto mode = colour_mode(text);
            if (!mode) {
                return OptionError{"argument for --color must be auto, always, or never (was " +
                                   text + ")"};
            }
            config_.colour = *mode;
        }
        if (present(option("format"))) {
            const std::string& text = arguments_.value(option("format"));
            // Searches the formats the caller supplied, by exact name; the same list supplies the
            // names for the error message.
            const auto format = std::find_if(formats_.begin(), formats_.end(),
                                             [&](const OutputFormat& f) { return f.name == text; });
            if (format == formats_.end()) {
                return OptionError{"argument for --format must be " +
                                   format_names_in_words(formats_) + " (was " + text + ")"};
            }
            // Needs the entry found above, so an unknown name is reported as unknown before the
            // mode matters.
            if (!unstable_ && format->unstable_only) {
                return unstable_only("format", text);
            }
            // --format wins over --quiet when both are given, without an error.
            config_.format = text;
        } else if (present(option("quiet"))) {
            config_.format = quiet_format;
        }
        config_.show_output = present(option("show-output"));
        return std::nullopt;
    }

    // What test engines ask for through the environment: a shard, a filter as if given on the
    // command line (TESTBRIDGE_TEST_ONLY) and fail fast (TESTBRIDGE_TEST_RUNNER_FAIL_FAST, which
    // needs no unstable-options mode).
    Stop read_test_engine_settings() {
        // These settings are read last, so a shard problem is reported only when all earlier
        // checks have passed.
        ShardSetting shard = shard_setting(environment_);
        if (shard.error) {
            return MainThreadFailure{std::move(*shard.error)};
        }
        config_.shard = shard.shard;
        // An empty value counts as unset. Otherwise the filter joins those from the command line
        // instead of replacing them.
        if (auto filter = environment_.text("TESTBRIDGE_TEST_ONLY"); filter && !filter->empty()) {
            config_.filters.push_back(std::move(*filter));
        }
        // Can only switch fail fast on: "0" or an empty value leaves a --fail-fast from the
        // command line in force.
        if (const auto fail_fast = environment_.text("TESTBRIDGE_TEST_RUNNER_FAIL_FAST");
            fail_fast && !fail_fast->empty() && *fail_fast != "0") {
            config_.fail_fast = true;
        }
        if (const auto attributes = environment_.text("TEST_LIST_ATTRIBUTES");
            attributes && !attributes->empty() && *attributes != "0") {
            config_.list_attributes = true;
        }
        return std::nullopt;
    }

    // The references and the span are borrowed, so what they refer to must outlive this object.
    const ScannedArguments& arguments_;
    const Environment& environment_;
    std::span<const OutputFormat> formats_;
    // Stays false until run() has accepted -Z; the steps that read it must come after that.
    bool unstable_ = false;
    RunConfig config_;
};

}  // namespace

OptionStageResult parse_options(std::span<const std::string> arguments_after_program_name,
                                const Environment& environment,
                                std::span<const OutputFormat> formats) {
    // Scan errors come before everything else, so --help next to an unknown option yields the
    // error and not the help text.
    auto scanned = scan_arguments(arguments_after_program_name);
    if (!scanned) {
        return OptionError{scanned.error()};
    }
    // The temporary Interpreter lives until run() returns, and scanned outlives it, so its
    // borrowed reference stays valid.
    return Interpreter(scanned.value(), environment, formats).run();
}

}  // namespace harness
