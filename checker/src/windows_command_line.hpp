#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ferrule {

// The command line of a Windows child, written so that the child's splitting of it
// (CommandLineToArgvW, and the C runtime's start-up, which follows the same rule) gives back the
// program name and every argument exactly. The program name stands in double quotes (it may not
// hold one); an argument stands as it is when it is not empty and holds no blank and no double
// quote, else in double quotes, with a backslash before each double quote it holds and the
// backslashes right before a double quote (its own or the closing one) doubled.
std::string windows_command_line(std::string_view program_name,
                                 const std::vector<std::string>& arguments);

}  // namespace ferrule
