/*
 * Walks the arguments once, sorting them into filters, long options and groups of short ones, and
 * stores option values under the option's row in the table. The main loop and the code that takes
 * a following argument as a value share one cursor, `next_`, so a consumed value is not read again
 * as an argument. The reading helpers return an empty Problem to carry on or a message that ends
 * the scan. Repeats are looked for after the walk, when the values are all in.
 */
#include "options/option_scan.hpp"

#include <algorithm>
#include <optional>

namespace harness {

namespace {

const OptionEntry* find_long(std::string_view name) {
    const auto* found = std::find_if(std::begin(option_table), std::end(option_table),
                                     [&](const OptionEntry& s) { return s.long_name == name; });
    // The empty name must be refused here: "--=x" has one, and it would otherwise match the row of
    // `Z`, whose long name is empty.
    return found == std::end(option_table) || name.empty() ? nullptr : found;
}

const OptionEntry* find_letter(std::string_view letter) {
    // A character of several bytes cannot equal a one-byte table letter, so it counts as unknown.
    if (letter.size() != 1) {
        return nullptr;
    }
    const auto* found = std::find_if(std::begin(option_table), std::end(option_table),
                                     [&](const OptionEntry& s) { return s.letter == letter[0]; });
    return found == std::end(option_table) ? nullptr : found;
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
    // `text` must not be empty, as its first byte is read. The minimum keeps a character cut off
    // at the end of the text within bounds.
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
        // The loop has no step of its own: the cursor moves in the body, and again in
        // take_next_argument when an option uses up the following argument.
        for (next_ = 0; next_ < arguments_.size();) {
            const std::string& argument = arguments_[next_++];
            if (options_ended) {
                result_.filters.push_back(argument);
            } else if (argument == "--") {
                // The first "--" is dropped; a later one is kept as a filter, because
                // `options_ended` is tested first.
                options_ended = true;
            } else if (argument.size() < 2 || argument.front() != '-') {
                // An empty argument and a lone "-" are filters too.
                result_.filters.push_back(argument);
            } else if (auto error = argument.starts_with("--") ? read_long(argument)
                                                               : read_short_group(argument)) {
                return unexpected(std::move(*error));
            }
        }
        if (auto error = find_repeated()) {
            return unexpected(std::move(*error));
        }
        // The result is moved out of the member, so a Scanner is good for one run.
        return std::move(result_);
    }

  private:
    using Problem = std::optional<std::string>;

    // "--name", "--name=value" or "--name" followed by its value; a one-character name is the
    // short option of that letter.
    Problem read_long(std::string_view argument) {
        const std::string_view body = argument.substr(2);
        // The first "=" splits the argument, so "--logfile=a=b" gives the value "a=b".
        const std::size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        // Counted in characters, not bytes, so "--h" is looked up as the letter h.
        const bool one_character = !name.empty() && first_character(name).size() == name.size();
        const OptionEntry* known = one_character ? find_letter(name) : find_long(name);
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
            const OptionEntry* known = find_letter(letter);
            if (known == nullptr) {
                return unrecognized(letter);
            }
            if (!known->takes_value) {
                record(*known, {});
            } else if (!rest.empty()) {
                // In "-qZunstable-options" the q is recorded as a flag and "unstable-options"
                // becomes the value of Z.
                return record(*known, rest);
            } else {
                return take_next_argument(*known, letter);
            }
        }
        return std::nullopt;
    }

    // The next argument is the value whatever it looks like, "--" and option names included.
    Problem take_next_argument(const OptionEntry& known, std::string_view name_as_typed) {
        if (next_ == arguments_.size()) {
            return missing_argument(name_as_typed);
        }
        return record(known, arguments_[next_++]);
    }

    Problem record(const OptionEntry& known, std::string_view value) {
        // The row number comes from pointer subtraction, so `known` must refer to an element of
        // `option_table` itself, not to a copy. It succeeds every time and returns a Problem just
        // so that callers can return its result directly.
        result_.occurrences[static_cast<std::size_t>(&known - option_table)].emplace_back(value);
        return std::nullopt;
    }

    Problem find_repeated() const {
        for (std::size_t index = 0; index < option_count; ++index) {
            const OptionId known{index};
            // Occurrences are counted per row: "-q --quiet" is a repeat of one option, while
            // "--no-capture --nocapture" uses two rows and passes.
            if (known != option("skip") && result_.values(known).size() > 1) {
                return "Option '" + std::string(known.entry().name()) + "' given more than once";
            }
        }
        return std::nullopt;
    }

    std::span<const std::string> arguments_;
    std::size_t next_ = 0;
    ScannedArguments result_;
};

}  // namespace

Expected<ScannedArguments, std::string> scan_arguments(std::span<const std::string> arguments) {
    return Scanner(arguments).run();
}

}  // namespace harness
