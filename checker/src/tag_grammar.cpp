/*
 * Checks whole strings against the two name forms of the tag grammar, comparing with fixed ASCII
 * ranges so that the locale has no influence.
 */
#include "tag_grammar.hpp"

#include <algorithm>

namespace ferrule {
namespace {

bool is_lower(char c) {
    return c >= 'a' && c <= 'z';
}
bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool is_stage_name(std::string_view text) {
    // The empty test must come first, because front() on an empty view is undefined.
    if (text.empty() || !is_lower(text.front())) {
        return false;
    }
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return is_lower(c) || is_digit(c) || c == '_' || c == '-'; });
}

bool is_requirement_id(std::string_view text) {
    if (text.empty() || !is_upper(text.front())) {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [](char c) {
        return is_upper(c) || is_digit(c) || c == '-' || c == '.' || c == '_';
    });
}

}  // namespace ferrule
