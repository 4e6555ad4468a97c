/*
 * Splits a text into lines, finds the innermost bracket pairs in each and sorts those that hold an
 * arrow into tags and malformed tags. scan_tags numbers the lines and owns the result, which
 * scan_line and classify fill by reference. Since lines are scanned one at a time, a bracket left
 * open cannot pair with one on a later line.
 */
#include "tag_scanner.hpp"

#include "tag_grammar.hpp"

namespace ferrule {
namespace {

// Classifies the text between the brackets of a candidate that holds "->".
void classify(std::string_view inner, std::size_t line, TagScan& scan) {
    // scan_line has already found an arrow in inner, so this is not npos and the second substr
    // stays in range.
    const std::size_t arrow = inner.find(kTagArrow);
    const std::string_view stage = inner.substr(0, arrow);
    const std::string_view requirement = inner.substr(arrow + kTagArrow.size());
    const bool stage_ok = is_stage_name(stage);
    const bool requirement_ok = is_requirement_id(requirement);
    if (stage_ok && requirement_ok) {
        scan.tags.push_back(Tag{std::string(stage), std::string(requirement), line});
        return;
    }
    std::string reason;
    if (!stage_ok) {
        reason = "stage \"" + std::string(stage) +
                 "\" is not a stage name (a-z first, then a-z, 0-9, '_' or '-')";
    } else {
        reason = "requirement \"" + std::string(requirement) +
                 "\" is not a requirement id (A-Z first, then A-Z, 0-9, '-', '.' or '_')";
    }
    scan.malformed.push_back(MalformedTag{"[" + std::string(inner) + "]", std::move(reason), line});
}

void scan_line(std::string_view text, std::size_t line, TagScan& scan) {
    std::size_t open = text.find('[');
    while (open != std::string_view::npos) {
        const std::size_t stop = text.find_first_of("[]", open + 1);
        if (stop == std::string_view::npos) {
            return;
        }
        if (text[stop] == '[') {
            // A second "[" restarts the candidate there, so "[a[impl->X]" yields the tag impl->X.
            open = stop;
            continue;
        }
        const std::string_view inner = text.substr(open + 1, stop - open - 1);
        if (inner.find(kTagArrow) != std::string_view::npos) {
            classify(inner, line, scan);
        }
        open = text.find('[', stop + 1);
    }
}

}  // namespace

TagScan scan_tags(std::string_view text) {
    TagScan scan;
    std::size_t line = 1;
    std::size_t start = 0;
    // After a final line feed start equals the size; substr then gives an empty last line and the
    // loop breaks.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        scan_line(text.substr(start, stop - start), line, scan);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
        ++line;
    }
    return scan;
}

bool looks_binary(std::string_view content) {
    return content.substr(0, kBinaryProbeBytes).find('\0') != std::string_view::npos;
}

}  // namespace ferrule
