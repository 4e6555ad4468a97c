#include "white_space.hpp"

#include "support/utf8.hpp"
#include "unicode_tables.hpp"

namespace harness {

std::string_view trim_end_white_space(std::string_view text) {
    // Decoding runs forward: a trailing byte alone cannot tell where its sequence begins.
    std::size_t kept = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = decode_utf8(text.substr(at));
        at += step.length;
        if (!step.well_formed || !unicode::is_white_space(step.scalar)) {
            kept = at;
        }
    }
    return text.substr(0, kept);
}

}  // namespace harness
