// Quoted text is valid UTF-8 with no raw control characters, and undoing its escapes gives the
// text back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "reference_utf8.hpp"
#include "support/lossy_text.hpp"
#include "support/render.hpp"

namespace {

// Reads the hexadecimal digits of a "\u{...}" escape starting at `at` (just after the "{").
char32_t read_braced_hex(const std::u32string& quoted, std::size_t& at) {
    char32_t value = 0;
    std::size_t digits = 0;
    // A missing closing brace ends this loop at the end of the text, and the check after it then
    // aborts.
    while (at < quoted.size() && quoted[at] != U'}') {
        const char32_t c = quoted[at++];
        const bool decimal = c >= U'0' && c <= U'9';
        const bool lower = c >= U'a' && c <= U'f';
        if (!decimal && !lower)
            std::abort();
        // The digits "1f" give 1, then 1 * 16 + 15 = 31. A long run may wrap this unsigned value,
        // but more than six digits abort below.
        value = value * 16 + (decimal ? c - U'0' : c - U'a' + 10);
        ++digits;
    }
    if (at == quoted.size() || digits == 0 || digits > 6)
        std::abort();
    ++at;
    return value;
}

// Accepts only the escapes listed in the switch and aborts on any other form, so a new escape in
// the renderer needs a case here too. `end` is the index of the closing quote.
std::u32string unescaped(const std::u32string& quoted) {
    // The size test comes first because a lone quote would pass as both the opening and the
    // closing one.
    if (quoted.size() < 2 || quoted.front() != U'"' || quoted.back() != U'"')
        std::abort();
    std::u32string out;
    std::size_t at = 1;
    const std::size_t end = quoted.size() - 1;
    while (at < end) {
        const char32_t c = quoted[at++];
        if (c < 0x20 || c == 0x7F || c == U'"')
            std::abort();
        if (c != U'\\') {
            out += c;
            continue;
        }
        // A backslash right before the closing quote has nothing left to escape.
        if (at >= end)
            std::abort();
        switch (quoted[at++]) {
            case U'0':
                out += U'\0';
                break;
            case U't':
                out += U'\t';
                break;
            case U'n':
                out += U'\n';
                break;
            case U'r':
                out += U'\r';
                break;
            case U'"':
                out += U'"';
                break;
            case U'\\':
                out += U'\\';
                break;
            case U'u':
                if (at >= end || quoted[at++] != U'{')
                    std::abort();
                out += read_braced_hex(quoted, at);
                // The reader is bounded by the whole text, not by `end`; a brace just before the
                // closing quote leaves `at` equal to `end`, which is accepted.
                if (at > end)
                    std::abort();
                break;
            default:
                std::abort();
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        harness::lossy_text(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string quoted;
    harness::render_debug(quoted, std::string_view(text));
    // This comes before the comparison because `scalars_of` relies on well-formed input and does
    // not check it.
    if (fuzz::reference_decoding(quoted).replacements != 0)
        std::abort();
    if (unescaped(fuzz::scalars_of(quoted)) != fuzz::scalars_of(text))
        std::abort();
    return 0;
}
