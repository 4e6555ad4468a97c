/*
 * Scans the text from left to right and collects views into the caller's characters, which must
 * outlive them; counting compares the collected views with the wanted word.
 */
#include "word_count.hpp"

#include <algorithm>

namespace example {

std::vector<std::string_view> words(std::string_view text) {
    constexpr std::string_view separators = " \t\n";
    std::vector<std::string_view> found;
    std::size_t at = text.find_first_not_of(separators);
    while (at != std::string_view::npos) {
        std::size_t end = text.find_first_of(separators, at);
        found.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        // After the last word `end` may be npos; this search then finds nothing and the loop
        // stops.
        at = text.find_first_not_of(separators, end);
    }
    return found;
}

std::size_t occurrences(std::string_view text, std::string_view word) {
    std::vector<std::string_view> all = words(text);
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), word));
}

}  // namespace example
