/*
 * Escapes text for a JSON string in one pass, appending to the caller's string; the caller writes
 * the surrounding quotes.
 */
#include "report/json_escape.hpp"

namespace harness {

void append_json_escaped(std::string& out, std::string_view bytes) {
    static constexpr std::string_view hex_digits = "0123456789abcdef";
    for (const char byte : bytes) {
        // Plain `char` may be signed: without the cast, bytes from 0x80 up could be negative and
        // pass the `< 0x20` test below.
        const auto code = static_cast<unsigned char>(byte);
        switch (code) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case 0x08:
                out += "\\b";
                break;
            case 0x09:
                out += "\\t";
                break;
            case 0x0A:
                out += "\\n";
                break;
            case 0x0C:
                out += "\\f";
                break;
            case 0x0D:
                out += "\\r";
                break;
            default:
                if (code < 0x20 || code == 0x7F) {
                    out += "\\u00";
                    out += hex_digits[code >> 4];
                    out += hex_digits[code & 0x0F];
                } else {
                    out += byte;
                }
        }
    }
}

}  // namespace harness
