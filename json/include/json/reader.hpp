// The JSON reader: one complete document, held in memory, into a value.
#pragma once

#include <memory>
#include <string_view>

#include "json/parse_error.hpp"
#include "json/value.hpp"
#include "support/expected.hpp"

namespace json {

// Lists and objects may nest this deep; the next opening bracket is an error.
inline constexpr unsigned max_depth = 127;

// Reads exactly one JSON value, with only JSON white space (space, tab, line feed, carriage
// return) around it, from the bytes of a whole document.
harness::Expected<Value, ParseError> parse(std::string_view document);

// A reader for one document after another: it keeps the memory of the tree it read last, and
// its own working memory, for the next document, so that reading many documents asks the system
// for memory only while they grow. `parse` is for a document read once. A reader is used by one
// thread at a time; threads that read at once take one each.
//
//     json::Reader reader;
//     for (const std::string& line : lines) {
//         const auto root = reader.read(line);
//         if (!root) { ... root.error() ... }
//         use(*root.value());
//     }
struct ReaderMemory;

class Reader {
  public:
    Reader();
    ~Reader();
    Reader(Reader&& other) noexcept;
    Reader& operator=(Reader&& other) noexcept;

    // Reads a document exactly as `parse` does. The value given, and every text, element and
    // member inside it, stay valid until this reader reads again or is destroyed; moving the
    // reader keeps them valid in the reader moved to, and the reader moved from reads on with
    // memory of its own. An error leaves no value.
    harness::Expected<const Value*, ParseError> read(std::string_view document);

  private:
    std::unique_ptr<ReaderMemory> memory_;
};

}  // namespace json
