/*
 * Joins a program name and arguments into one command line, holding back each run of backslashes
 * until the next character shows whether it must be doubled.
 */
#include "windows_command_line.hpp"

namespace ferrule {
namespace {

void append_argument(std::string& line, std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
        line += argument;
        return;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // For a\"b the run is 1, so 2 * 1 + 1 = 3 backslashes go before the quote; before an
        // ordinary letter the run stays as it is.
        line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        line += c;
        backslashes = 0;
    }
    // Doubled so that a trailing backslash does not escape the closing quote.
    line.append(2 * backslashes, '\\');
    line += '"';
}

}  // namespace

std::string windows_command_line(std::string_view program_name,
                                 const std::vector<std::string>& arguments) {
    std::string line = "\"";
    line += program_name;
    line += '"';
    for (const std::string& argument : arguments) {
        line += ' ';
        append_argument(line, argument);
    }
    return line;
}

}  // namespace ferrule
