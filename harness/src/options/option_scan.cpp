#include "options/option_scan.hpp"

#include <algorithm>
#include <optional>

namespace harness {

namespace {

struct OptionSpec {
    Option option;
    char letter;                 // '\0' when the option has no short form
    std::string_view long_name;  // empty when the option has only a letter
    bool takes_value;
};

constexpr OptionSpec option_specs[] = {
    {Option::include_ignored, '\0', "include-ignored", false},
    {Option::ignored, '\0', "ignored", false},
    {Option::force_run_in_process, '\0', "force-run-in-process", false},
    {Option::exclude_should_fail, '\0', "exclude-should-fail", false},
    {Option::test, '\0', "test", false},
    {Option::bench, '\0', "bench", false},
    {Option::list, '\0', "list", false},
    {Option::fail_fast, '\0', "fail-fast", false},
    {Option::help, 'h', "help", false},
    {Option::logfile, '\0', "logfile", true},
    {Option::no_capture, '\0', "no-capture", false},
    {Option::nocapture, '\0', "nocapture", false},
    {Option::test_threads, '\0', "test-threads", true},
    {Option::skip, '\0', "skip", true},
    {Option::quiet, 'q', "quiet", false},
    {Option::exact, '\0', "exact", false},
    {Option::color, '\0', "color", true},
    {Option::format, '\0', "format", true},
    {Option::show_output, '\0', "show-output", false},
    {Option::unstable_options, 'Z', "", true},
    {Option::report_time, '\0', "report-time", false},
    {Option::ensure_time, '\0', "ensure-time", false},
    {Option::shuffle, '\0', "shuffle", false},
    {Option::shuffle_seed, '\0', "shuffle-seed", true},
};

static_assert(std::size(option_specs) == option_count);
static_assert([] {
    for (std::size_t i = 0; i < option_count; ++i) {
        if (static_cast<std::size_t>(option_specs[i].option) != i) {
            return false;
        }
    }
    return true;
}());

const OptionSpec& spec_of(Option option) {
    return option_specs[static_cast<std::size_t>(option)];
}

const OptionSpec* find_long(std::string_view name) {
    const auto* found = std::find_if(std::begin(option_specs), std::end(option_specs),
                                     [&](const OptionSpec& s) { return s.long_name == name; });
    return found == std::end(option_specs) || name.empty() ? nullptr : found;
}

const OptionSpec* find_letter(std::string_view letter) {
    if (letter.size() != 1) {
        return nullptr;
    }
    const auto* found = std::find_if(std::begin(option_specs), std::end(option_specs),
                                     [&](const OptionSpec& s) { return s.letter == letter[0]; });
    return found == std::end(option_specs) ? nullptr : found;
}

// The byte length of the UTF-8 character that starts with `lead`, so that a group of short
// options is read character by character and an unknown one is reported whole.
std::size_t character_length(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    if (byte >= 0xF0) {
        return 4;
    }
    if (byte >= 0xE0) {
        return 3;
    }
    if (byte >= 0xC0) {
        return 2;
    }
    return 1;
}

std::string_view first_character(std::string_view text) {
    return text.substr(0, std::min(character_length(text.front()), text.size()));
}

std::string unrecognized(std::string_view name) {
    return "Unrecognized option: '" + std::string(name) + "'";
}

std::string missing_argument(std::string_view name) {
    return "Argument to option '" + std::string(name) + "' missing";
}

class Scanner {
  public:
    explicit Scanner(std::span<const std::string> arguments) : arguments_(arguments) {}

    Expected<ScannedArguments, std::string> run() {
        bool options_ended = false;
        for (next_ = 0; next_ < arguments_.size();) {
            const std::string& argument = arguments_[next_++];
            if (options_ended) {
                result_.filters.push_back(argument);
            } else if (argument == "--") {
                options_ended = true;
            } else if (argument.size() < 2 || argument.front() != '-') {
                result_.filters.push_back(argument);
            } else if (auto error = argument.starts_with("--") ? read_long(argument)
                                                               : read_short_group(argument)) {
                return unexpected(std::move(*error));
            }
        }
        if (auto error = find_repeated()) {
            return unexpected(std::move(*error));
        }
        return std::move(result_);
    }

  private:
    using Problem = std::optional<std::string>;

    // "--name", "--name=value" or "--name" followed by its value; a one-character name is the
    // short option of that letter.
    Problem read_long(std::string_view argument) {
        const std::string_view body = argument.substr(2);
        const std::size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        const bool one_character = !name.empty() && first_character(name).size() == name.size();
        const OptionSpec* known = one_character ? find_letter(name) : find_long(name);
        if (known == nullptr) {
            return unrecognized(name);
        }
        if (equals != std::string_view::npos) {
            if (!known->takes_value) {
                return "Option '" + std::string(name) + "' does not take an argument";
            }
            record(*known, body.substr(equals + 1));
            return std::nullopt;
        }
        return known->takes_value ? take_next_argument(*known, name) : record(*known, {});
    }

    // "-abc": flags one after another; a letter that takes a value takes the rest of the argument,
    // or the next argument when nothing follows it.
    Problem read_short_group(std::string_view argument) {
        std::string_view rest = argument.substr(1);
        while (!rest.empty()) {
            const std::string_view letter = first_character(rest);
            rest.remove_prefix(letter.size());
            const OptionSpec* known = find_letter(letter);
            if (known == nullptr) {
                return unrecognized(letter);
            }
            if (!known->takes_value) {
                record(*known, {});
            } else if (!rest.empty()) {
                return record(*known, rest);
            } else {
                return take_next_argument(*known, letter);
            }
        }
        return std::nullopt;
    }

    // The next argument is the value whatever it looks like, "--" and option names included.
    Problem take_next_argument(const OptionSpec& known, std::string_view name_as_typed) {
        if (next_ == arguments_.size()) {
            return missing_argument(name_as_typed);
        }
        return record(known, arguments_[next_++]);
    }

    Problem record(const OptionSpec& known, std::string_view value) {
        result_.occurrences[static_cast<std::size_t>(known.option)].emplace_back(value);
        return std::nullopt;
    }

    Problem find_repeated() const {
        for (const OptionSpec& known : option_specs) {
            if (known.option != Option::skip && result_.values(known.option).size() > 1) {
                return "Option '" + std::string(option_name(known.option)) +
                       "' given more than once";
            }
        }
        return std::nullopt;
    }

    std::span<const std::string> arguments_;
    std::size_t next_ = 0;
    ScannedArguments result_;
};

}  // namespace

std::string_view option_name(Option option) {
    const OptionSpec& known = spec_of(option);
    return known.long_name.empty() ? std::string_view(&known.letter, 1) : known.long_name;
}

Expected<ScannedArguments, std::string> scan_arguments(std::span<const std::string> arguments) {
    return Scanner(arguments).run();
}

}  // namespace harness
