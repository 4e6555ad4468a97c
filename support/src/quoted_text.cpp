// Quoted text, the debug rendering of a text: the text between double quotes, one Unicode scalar
// value at a time, with the characters that would be invisible or ambiguous written as escapes.
// A character renders the same way between single quotes.
#include <charconv>

#include "support/render.hpp"
#include "support/utf8.hpp"
#include "unicode_tables.hpp"

namespace harness {

namespace {

// Characters that are not printable: controls, format characters, surrogates, private use,
// unassigned code points and every separator but the space.
bool is_printable(char32_t c) {
    using unicode::GeneralCategory;
    switch (unicode::general_category(c)) {
        case GeneralCategory::Cc:
        case GeneralCategory::Cf:
        case GeneralCategory::Cs:
        case GeneralCategory::Co:
        case GeneralCategory::Cn:
        case GeneralCategory::Zl:
        case GeneralCategory::Zp:
            return false;
        case GeneralCategory::Zs:
            return c == U' ';
        default:
            return true;
    }
}

// "\u{hex}" with the scalar value in lowercase hexadecimal without leading zeros.
void append_escape(std::string& out, char32_t c) {
    char digits[8];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(c), 16).ptr;
    out += "\\u{";
    out.append(digits, end);
    out += '}';
}

// One character inside quotes of the kind `quote`: that quote is escaped, the other is not.
void append_quoted_character(std::string& out, char32_t c, char32_t quote) {
    if (c == quote) {
        out += '\\';
        out += static_cast<char>(c);
        return;
    }
    switch (c) {
        case U'\0':
            out += "\\0";
            return;
        case U'\t':
            out += "\\t";
            return;
        case U'\n':
            out += "\\n";
            return;
        case U'\r':
            out += "\\r";
            return;
        case U'\\':
            out += "\\\\";
            return;
    }
    if (c >= 0x20 && c <= 0x7E) {
        out += static_cast<char>(c);
    } else if (unicode::is_grapheme_extend(c) || !is_printable(c)) {
        append_escape(out, c);
    } else {
        append_utf8(out, c);
    }
}

}  // namespace

// Bytes that are not well-formed UTF-8 are taken as U+FFFD, one per maximal subpart, as in the
// lossy text made from bytes; a text rendering never fails.
void render_debug(std::string& out, std::string_view text) {
    out += '"';
    while (!text.empty()) {
        const Utf8Step step = decode_utf8(text);
        append_quoted_character(out, step.scalar, U'"');
        text.remove_prefix(step.length);
    }
    out += '"';
}

namespace detail {

void append_character(std::string& out, char32_t character) {
    out += '\'';
    if (character > 0x10FFFF) {
        append_escape(out, character);
    } else {
        append_quoted_character(out, character, U'\'');
    }
    out += '\'';
}

void append_byte_character(std::string& out, unsigned char byte) {
    if (byte < 0x80) {
        append_character(out, byte);
        return;
    }
    char digits[2];
    std::to_chars(digits, digits + 2, byte >> 4, 16);
    std::to_chars(digits + 1, digits + 2, byte & 0xF, 16);
    out += "'\\x";
    out.append(digits, 2);
    out += '\'';
}

}  // namespace detail

}  // namespace harness
