#include "command_line.hpp"

namespace process {

std::string quoted_argument(std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
        return std::string(argument);
    }
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a double quote escape each other, and one more escapes the quote;
        // before any other character they are plain.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    // Those before the closing quote are doubled, so that it stays a closing quote.
    quoted.append(2 * backslashes, '\\');
    quoted += '"';
    return quoted;
}

std::optional<std::string> command_line(std::string_view program_name,
                                        const std::vector<std::string>& arguments) {
    if (program_name.find('"') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string line = "\"";
    line += program_name;
    line += '"';
    for (const std::string& argument : arguments) {
        line += ' ';
        line += quoted_argument(argument);
    }
    return line;
}

}  // namespace process
