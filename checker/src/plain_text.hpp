#pragma once

#include <string>
#include <string_view>

namespace ferrule {

// `text` made safe to print on a terminal: every control character becomes "\xhh" for each of its
// bytes (two lowercase hex digits), so that names and messages cannot move the cursor, change
// colours or retitle the window. Control characters are U+0000 to U+001F, U+007F, U+0080 to
// U+009F written in UTF-8, and the bytes 0x80 to 0x9F where they are not part of well-formed
// UTF-8 (a terminal reading eight-bit codes takes them as controls). Everything else is kept.
std::string plain_text(std::string_view text);

}  // namespace ferrule
