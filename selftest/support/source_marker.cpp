/*
 * Reads a project source line by line until a marker comment matches, then works out the call's
 * position from the line below it.
 */
#include "source_marker.hpp"

#include <fstream>
#include <stdexcept>
#include <string>

namespace selftest {

namespace {

// The carriage return is stripped at the end only, so sources with CRLF line endings still match.
std::string trimmed(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    const std::size_t last = line.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

}  // namespace

MarkedCall marked_call(std::string_view source, std::string_view marker, std::string_view callee,
                       [[maybe_unused]] PositionFrom from) {
    const std::string path = std::string(SELFTEST_PROJECT_ROOT) + "/" + std::string(source);
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    const std::string comment = "// position: " + std::string(marker);
    unsigned number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        // The whole trimmed line must match, so a marker that is a prefix of another is not
        // confused with it. The first match wins.
        if (trimmed(line) != comment) {
            continue;
        }
        std::string call;
        std::getline(file, call);
        ++number;
        const std::size_t at = call.find(callee);
        // The search starts at the callee, so an earlier parenthesis on the line is ignored.
        const std::size_t opening = at == std::string::npos ? at : call.find('(', at);
        if (opening == std::string::npos) {
            throw std::runtime_error(path + ":" + std::to_string(number) + " does not call " +
                                     std::string(callee));
        }
#if defined(__clang__)
        const std::size_t column = from == PositionFrom::call ? at : call.find('"', at);
#else
        const std::size_t column = opening;
#endif
        // Offsets count from 0 and columns from 1: for a call f(x) indented by four spaces, clang
        // gives 5 and g++ 6.
        return {number, static_cast<unsigned>(column + 1)};
    }
    throw std::runtime_error("no line of " + path + " reads \"" + comment + "\"");
}

}  // namespace selftest
