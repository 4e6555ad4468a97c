// Interim quoted text without the Unicode tables; replaced by the table-driven rendering.
#include "harness/render.hpp"

namespace harness {

// Wraps text in double quotes and escapes NUL, tab, newline, carriage return, the quote and the
// backslash, one byte at a time. A line break between a and b becomes a backslash and an n on the
// same line.
void render_debug(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '\0':
                out += "\\0";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            // Other bytes, including those of multi-byte UTF-8 characters, pass through unchanged.
            default:
                out += c;
        }
    }
    out += '"';
}

void render_debug(std::string& out, bool value) {
    out += value ? "true" : "false";
}

}  // namespace harness
