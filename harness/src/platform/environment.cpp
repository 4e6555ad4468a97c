/*
 * Filters what the derived class's `get` returns, so that all environments share one UTF-8 check.
 */
#include "platform/environment.hpp"

#include "support/utf8.hpp"

namespace harness {

std::optional<std::string> Environment::text(std::string_view name) const {
    std::optional<std::string> value = get(name);
    if (value && !is_valid_utf8(*value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace harness
