// Checks of the machine-readable reports by parsers other than the harness's own: Python's json
// module for the json event lines, xmllint with the JUnit schema for the junit document.
#pragma once

#include <string>
#include <vector>

namespace selftest {

// One member of a parsed JSON object: its key, its type ('s' string, 'i' integer, 'f' float,
// 'b' boolean) and its value (a string's decoded UTF-8 text, else the parser's spelling).
struct JsonMember {
    std::string key;
    char type;
    std::string value;
    bool operator==(const JsonMember&) const = default;
};
using JsonObject = std::vector<JsonMember>;

// Parses every line of `text` as a JSON object, keeping its members in order. Fails the calling
// test when a line is not a JSON object or the text does not end with a line feed.
std::vector<JsonObject> parsed_json_lines(const std::string& text);

// The value of the member `key`; fails the calling test when the object has none.
std::string member(const JsonObject& object, const std::string& key);

// Fails the calling test unless `document` is well-formed, valid by the JUnit schema and on one
// line that ends with the document's only line feed. Without the schema in the test-data folder
// the document is checked to be well-formed and the calling test is marked skipped.
void expect_valid_junit(const std::string& document);

// The string value of the XPath `expression` over `document`, as xmllint computes it (XML
// parsers hand line ends over as line feeds).
std::string xpath_string(const std::string& document, const std::string& expression);

}  // namespace selftest
