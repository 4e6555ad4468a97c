#include "options/option_stage.hpp"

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
    if (milliseconds[0] > milliseconds[1]) {
        return MainThreadFailure{
            "Test execution warn time should be less or equal to the critical time"};
    }
    threshold = {from_milliseconds(milliseconds[0]), from_milliseconds(milliseconds[1])};
    return std::nullopt;
}

std::optional<MainThreadFailure> read_time_thresholds(const Environment& environment,
                                                      TimeOptions& options) {
    for (auto [variable, threshold] : {std::pair{"TEST_TIME_UNIT", &options.unit},
                                       std::pair{"TEST_TIME_INTEGRATION", &options.integration},
                                       std::pair{"TEST_TIME_DOCTEST", &options.doctest}}) {
        if (auto failure = read_threshold(environment, variable, *threshold)) {
            return failure;
        }
    }
    return std::nullopt;
}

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

std::optional<OutputFormat> output_format(std::string_view text) {
    if (text == "pretty") {
        return OutputFormat::pretty;
    }
    if (text == "terse") {
        return OutputFormat::terse;
    }
    if (text == "json") {
        return OutputFormat::json;
    }
    if (text == "junit") {
        return OutputFormat::junit;
    }
    return std::nullopt;
}

// Turns the scanned command line into the run configuration, one check after another; the order
// of the checks decides which error a command line with several problems reports.
class Interpreter {
  public:
    Interpreter(const ScannedArguments& arguments, const Environment& environment)
        : arguments_(arguments), environment_(environment) {}

    OptionStageResult run() {
        if (present(Option::help)) {
            return HelpRequested{};
        }
        if (present(Option::unstable_options)) {
            if (!environment_.text("TEST_ALLOW_UNSTABLE")) {
                return unstable_not_permitted();
            }
            if (arguments_.value(Option::unstable_options) != "unstable-options") {
                return OptionError{"Unrecognized option to `Z`"};
            }
            unstable_ = true;
        }
        if (!unstable_) {
            for (Option flag : {Option::force_run_in_process, Option::exclude_should_fail,
                                Option::fail_fast, Option::report_time, Option::ensure_time}) {
                if (present(flag)) {
                    return unstable_only("flag", option_name(flag));
                }
            }
        }
        config_.exclude_should_fail = present(Option::exclude_should_fail);
        config_.fail_fast = present(Option::fail_fast);
        if (present(Option::report_time) || present(Option::ensure_time)) {
            TimeOptions time_options;
            time_options.error_on_excess = present(Option::ensure_time);
            if (auto failure = read_time_thresholds(environment_, time_options)) {
                return *failure;
            }
            config_.time_options = time_options;
        }
        if (auto result = read_shuffle()) {
            return std::move(*result);
        }
        read_selection();
        config_.logfile = optional_value(Option::logfile);
        if (present(Option::include_ignored) && present(Option::ignored)) {
            return OptionError{
                "the options --include-ignored and --ignored are mutually exclusive"};
        }
        config_.filters = arguments_.filters;
        read_capture();
        if (auto result = read_output_options()) {
            return std::move(*result);
        }
        return std::move(config_);
    }

  private:
    using Stop = std::optional<OptionStageResult>;

    bool present(Option option) const { return arguments_.present(option); }

    std::optional<std::string> optional_value(Option option) const {
        return present(option) ? std::optional(arguments_.value(option)) : std::nullopt;
    }

    // --shuffle, --shuffle-seed and, in the unstable-options mode, the variables that stand in for
    // them; a seed from either source turns shuffling on.
    Stop read_shuffle() {
        if (present(Option::shuffle)) {
            if (!unstable_) {
                return unstable_only("flag", option_name(Option::shuffle));
            }
            config_.shuffle = true;
        } else if (unstable_) {
            const auto variable = environment_.text("TEST_SHUFFLE");
            config_.shuffle = variable && *variable != "0";
        }
        if (present(Option::shuffle_seed)) {
            if (!unstable_) {
                return unstable_only("option", option_name(Option::shuffle_seed));
            }
            const auto seed = parse_number(arguments_.value(Option::shuffle_seed));
            if (!seed) {
                return OptionError{
                    "argument for --shuffle-seed must be a number (error: " + seed.error() + ")"};
            }
            config_.shuffle_seed = seed.value();
        } else if (unstable_) {
            if (const auto variable = environment_.text("TEST_SHUFFLE_SEED")) {
                const auto seed = parse_number(*variable);
                if (!seed) {
                    return MainThreadFailure{"TEST_SHUFFLE_SEED is `" + *variable +
                                             "`, should be a number."};
                }
                config_.shuffle_seed = seed.value();
            }
        }
        config_.shuffle = config_.shuffle || config_.shuffle_seed.has_value();
        return std::nullopt;
    }

    void read_selection() {
        if (present(Option::include_ignored)) {
            config_.run_ignored = RunIgnored::yes;
        } else if (present(Option::ignored)) {
            config_.run_ignored = RunIgnored::only;
        }
        config_.filter_exact = present(Option::exact);
        config_.list = present(Option::list);
        config_.skip = arguments_.values(Option::skip);
        config_.bench_benchmarks = present(Option::bench);
        config_.run_tests = !present(Option::bench) || present(Option::test);
    }

    // TEST_NOCAPTURE is consulted only when neither capture option is given.
    void read_capture() {
        if (present(Option::no_capture) || present(Option::nocapture)) {
            config_.nocapture = true;
        } else if (const auto variable = environment_.text("TEST_NOCAPTURE")) {
            config_.nocapture = *variable != "0";
        }
    }

    // --test-threads, --color, --format (with -q as its fallback) and --show-output.
    Stop read_output_options() {
        if (present(Option::test_threads)) {
            const auto threads = parse_number(arguments_.value(Option::test_threads));
            if (!threads) {
                return OptionError{"argument for --test-threads must be a number > 0 (error: " +
                                   threads.error() + ")"};
            }
            if (threads.value() == 0) {
                return OptionError{"argument for --test-threads must not be 0"};
            }
            config_.test_threads = static_cast<std::size_t>(threads.value());
        }
        if (present(Option::color)) {
            const std::string& text = arguments_.value(Option::color);
            const auto mode = colour_mode(text);
            if (!mode) {
                return OptionError{"argument for --color must be auto, always, or never (was " +
                                   text + ")"};
            }
            config_.color = *mode;
        }
        if (present(Option::format)) {
            const std::string& text = arguments_.value(Option::format);
            const auto format = output_format(text);
            if (!format) {
                return OptionError{
                    "argument for --format must be pretty, terse, json or junit (was " + text +
                    ")"};
            }
            if (!unstable_ && (*format == OutputFormat::json || *format == OutputFormat::junit)) {
                return unstable_only("format", text);
            }
            config_.format = *format;
        } else if (present(Option::quiet)) {
            config_.format = OutputFormat::terse;
        }
        config_.show_output = present(Option::show_output);
        return std::nullopt;
    }

    const ScannedArguments& arguments_;
    const Environment& environment_;
    bool unstable_ = false;
    RunConfig config_;
};

}  // namespace

OptionStageResult parse_options(std::span<const std::string> arguments_after_program_name,
                                const Environment& environment) {
    auto scanned = scan_arguments(arguments_after_program_name);
    if (!scanned) {
        return OptionError{scanned.error()};
    }
    return Interpreter(scanned.value(), environment).run();
}

}  // namespace harness
