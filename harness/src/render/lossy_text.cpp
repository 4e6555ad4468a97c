/*
 * Replaces each ill-formed place that decode_utf8 reports with one replacement character.
 * `run_start` marks the first byte not yet copied, `at` the one being examined.
 */
#include "harness/lossy_text.hpp"

#include "harness/utf8.hpp"

namespace harness {

std::string lossy_text(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    // Well-formed runs are copied whole; only the ill-formed places are rewritten.
    std::size_t run_start = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const Utf8Step step = decode_utf8(bytes.substr(at));
        if (!step.well_formed) {
            text.append(bytes.substr(run_start, at - run_start));
            append_utf8(text, replacement_character);
            // The next run starts after the ill-formed bytes, so they are never copied: a one-byte
            // place at 1 starts it at 2.
            run_start = at + step.length;
        }
        at += step.length;
    }
    text.append(bytes.substr(run_start));
    return text;
}

}  // namespace harness
