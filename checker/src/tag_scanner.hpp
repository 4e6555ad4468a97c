#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ferrule {

// A well-formed tag found in a file; `line` counts from 1.
struct Tag {
    std::string stage;
    std::string requirement;
    std::size_t line = 0;

    friend bool operator==(const Tag&, const Tag&) = default;
};

// Bracketed text holding "->" that is not a well-formed tag, e.g. "[bad -> tag]".
struct MalformedTag {
    std::string text;    // the whole bracketed text, brackets included
    std::string reason;  // which part breaks the grammar, for the finding's message
    std::size_t line = 0;

    friend bool operator==(const MalformedTag&, const MalformedTag&) = default;
};

struct TagScan {
    std::vector<Tag> tags;
    std::vector<MalformedTag> malformed;
};

// Collects tags and tag-shaped mistakes from a file's text, in order of appearance.
//
// A candidate is an innermost bracket pair on one line: "[", then characters other than "[", "]"
// and a line feed, then "]". Candidates without "->" are ordinary text (array indexes, links) and
// are ignored; every other candidate is either a tag or a malformed tag.
TagScan scan_tags(std::string_view text);

// How many leading bytes are examined for a NUL byte to tell binary files from text.
inline constexpr std::size_t kBinaryProbeBytes = 8192;

// True when a NUL byte occurs within the first kBinaryProbeBytes bytes.
bool looks_binary(std::string_view content);

}  // namespace ferrule
