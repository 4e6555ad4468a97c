// Positions in the project's own sources, found at test time from marker comments, so that no
// test holds line numbers that move whenever a source is edited.
#pragma once

#include <string_view>

namespace selftest {

struct MarkedCall {
    unsigned line;
    unsigned column;
};

// Where a call takes its position: from a position parameter of the called function, or from
// the message template it is handed.
enum class PositionFrom { call, message };

// The call of `callee` on the line after the comment line "// position: <marker>" in `source` (a
// path relative to the project root, as the build records it): that line, and the column this
// compiler records. g++ records the call's opening parenthesis either way; clang the callee's
// first character, or for a message template the message's opening quote. Throws when the file,
// the marker or the call is missing.
MarkedCall marked_call(std::string_view source, std::string_view marker, std::string_view callee,
                       PositionFrom from = PositionFrom::call);

}  // namespace selftest
