// The process's command line and the settings a process of the harness starts with.
#pragma once

#include <string>
#include <vector>

namespace harness {

// The command-line arguments, the program name first, as UTF-8 bytes where the system holds text
// (Windows); as the process received them elsewhere. `argc` and `argv` are those main received.
std::vector<std::string> command_line_arguments(int argc, char** argv);

// Makes a write to a closed pipe an error of that write instead of the end of the process.
void keep_running_on_broken_pipes();

}  // namespace harness
