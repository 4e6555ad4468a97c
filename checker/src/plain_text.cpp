/*
 * Copies text piece by piece and escapes what a terminal could take as a control. Printable ASCII
 * and other well-formed UTF-8 pass unchanged; an escaped byte grows to four characters, so ESC
 * (0x1B) becomes \x1b. Backslashes are not escaped, so the result cannot be turned back reliably.
 */
#include "plain_text.hpp"

#include "utf8.hpp"

namespace ferrule {
namespace {

void append_escaped(std::string& out, unsigned char byte) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    out += "\\x";
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0xF]);
}

// U+0080 to U+009F are encoded as C2 80 to C2 9F. The caller passes well-formed sequences, so the
// second byte needs no lower bound.
bool is_c1_in_utf8(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

}  // namespace

std::string plain_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            append_escaped(out, c);
            ++i;
        } else if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (const std::size_t length = utf8_sequence_length(text, i); length > 0) {
            const std::string_view sequence = text.substr(i, length);
            if (is_c1_in_utf8(sequence)) {
                for (const char byte : sequence) {
                    append_escaped(out, static_cast<unsigned char>(byte));
                }
            } else {
                out.append(sequence);
            }
            i += length;
        } else {
            // A stray byte above 0x9F is no control and stays as it is, so the result need not be
            // valid UTF-8.
            if (c <= 0x9F) {
                append_escaped(out, c);
            } else {
                out.push_back(static_cast<char>(c));
            }
            ++i;
        }
    }
    return out;
}

}  // namespace ferrule
