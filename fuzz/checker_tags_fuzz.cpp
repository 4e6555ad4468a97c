// The checker's tag scanner on arbitrary file contents: every tag and malformed tag it reports
// names a line of the text, and a tag's parts obey the tag grammar.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tag_grammar.hpp"
#include "tag_scanner.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (ferrule::looks_binary(text) !=
        (text.substr(0, ferrule::kBinaryProbeBytes).find('\0') != std::string_view::npos)) {
        std::abort();
    }
    const ferrule::TagScan scan = ferrule::scan_tags(text);
    for (const ferrule::Tag& tag : scan.tags) {
        if (tag.line < 1 || tag.line > lines)
            std::abort();
        if (!ferrule::is_stage_name(tag.stage) || !ferrule::is_requirement_id(tag.requirement)) {
            std::abort();
        }
    }
    for (const ferrule::MalformedTag& malformed : scan.malformed) {
        if (malformed.line < 1 || malformed.line > lines || malformed.reason.empty())
            std::abort();
        if (text.find(malformed.text) == std::string_view::npos)
            std::abort();
    }
    return 0;
}
