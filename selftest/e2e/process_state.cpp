#include "process_state.hpp"

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

namespace selftest {

namespace {

// The state letter of process `id` from its status line, or nothing once it is gone.
std::optional<char> process_state(const std::string& id) {
    std::ifstream stat_file("/proc/" + id + "/stat");
    std::string line;
    if (!std::getline(stat_file, line) || line.rfind(')') == std::string::npos ||
        line.rfind(')') + 2 >= line.size()) {
        return std::nullopt;
    }
    return line[line.rfind(')') + 2];
}

}  // namespace

bool ends_soon(const std::string& id) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::optional<char> state = process_state(id);
        if (!state || *state == 'Z') {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace selftest
