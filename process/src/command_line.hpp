// The command line of a Windows child: one text that the child splits back into its arguments.
// Written for the splitting rule of CommandLineToArgvW (which the C runtime's own start-up
// follows too), so that every argument arrives exactly as given.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace process {

// `argument` as one word of a command line: unchanged when it is not empty and holds no blank
// (space, tab, line feed, vertical tab) and no double quote; otherwise in double quotes, with a
// backslash before each double quote it holds, and the backslashes that come right before a
// double quote (its own or the closing one) doubled. Other backslashes stay as they are.
std::string quoted_argument(std::string_view argument);

// The program name in double quotes, then each argument quoted as above, separated by single
// spaces. The program name is split by a rule of its own (it ends at the next double quote, and
// backslashes are taken literally), so a name that holds a double quote cannot be written: then
// nothing is returned.
std::optional<std::string> command_line(std::string_view program_name,
                                        const std::vector<std::string>& arguments);

}  // namespace process
