/*
 * Looks up one environment variable, treating text that is not valid UTF-8 as unset.
 */
#include "options/process_environment.hpp"

#include <cstdlib>

#include "harness/utf8.hpp"

namespace harness {

std::optional<std::string> ProcessEnvironment::get(std::string_view name) const {
    // The copy supplies the terminating null that getenv needs and a view may lack.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr || !is_valid_utf8(value)) {
        return std::nullopt;
    }
    return std::string(value);
}

}  // namespace harness
