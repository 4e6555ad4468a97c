#include "support/utf8.hpp"

#include "support/utf8_path.hpp"
#include "utf8_blocks.hpp"
#include "utf8_wide.hpp"

namespace harness {

Utf8Step decode_utf8(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned first = byte(0);
    if (first < 0x80) {
        return {first, 1, true};
    }
    // The number of continuation bytes, the lead byte's payload, and the range allowed for the
    // second byte (narrower after E0, ED, F0 and F4, which excludes overlong forms, surrogates
    // and values beyond U+10FFFF).
    std::size_t continuations = 0;
    char32_t scalar = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        continuations = 1;
        scalar = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        continuations = 2;
        scalar = first & 0x0F;
        low = first == 0xE0 ? 0xA0 : low;
        high = first == 0xED ? 0x9F : high;
    } else if (first >= 0xF0 && first <= 0xF4) {
        continuations = 3;
        scalar = first & 0x07;
        low = first == 0xF0 ? 0x90 : low;
        high = first == 0xF4 ? 0x8F : high;
    } else {
        return {replacement_character, 1, false};
    }
    for (std::size_t i = 1; i <= continuations; ++i) {
        if (i == bytes.size() || byte(i) < low || byte(i) > high) {
            return {replacement_character, i, false};
        }
        scalar = (scalar << 6) | (byte(i) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {scalar, continuations + 1, true};
}

void append_utf8(std::string& out, char32_t scalar) {
    const auto put = [&](unsigned value) { out += static_cast<char>(value); };
    if (scalar < 0x80) {
        put(scalar);
    } else if (scalar < 0x800) {
        put(0xC0 | (scalar >> 6));
        put(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
        put(0xE0 | (scalar >> 12));
        put(0x80 | ((scalar >> 6) & 0x3F));
        put(0x80 | (scalar & 0x3F));
    } else {
        put(0xF0 | (scalar >> 18));
        put(0x80 | ((scalar >> 12) & 0x3F));
        put(0x80 | ((scalar >> 6) & 0x3F));
        put(0x80 | (scalar & 0x3F));
    }
}

bool utf8_path_available(Utf8Path path) {
    return path == Utf8Path::portable || utf8_wide::available();
}

Utf8Path fastest_utf8_path() {
    return utf8_wide::available() ? Utf8Path::wide : Utf8Path::portable;
}

bool is_valid_utf8(std::string_view bytes) {
    return is_valid_utf8(bytes, fastest_utf8_path());
}

bool is_valid_utf8(std::string_view bytes, Utf8Path path) {
#if HARNESS_UTF8_WIDE
    if (path == Utf8Path::wide) {
        return utf8_wide::is_valid(bytes);
    }
#endif
    utf8_blocks::BlockWalk walk(bytes);
    utf8_blocks::Classifier classifier;
    return !utf8_blocks::skip_kept(walk, classifier);
}

}  // namespace harness
