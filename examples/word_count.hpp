// The code under test: counting the words of a text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace example {

// The words of `text`: runs of characters other than spaces, tabs and line feeds.
std::vector<std::string_view> words(std::string_view text);

// How many times `word` occurs among the words of `text`.
std::size_t occurrences(std::string_view text, std::string_view word);

}  // namespace example
