// Text inside the junit report's XML document.
#pragma once

#include <string>
#include <string_view>

namespace harness {

// Both forms first write every character that XML 1.0 cannot carry (the control characters other
// than tab, line feed and carriage return; U+FFFE; U+FFFF) as U+FFFD.

// An attribute value: "&", "<", the double quote and the line feed become character references;
// every other character stays.
std::string xml_attribute_escaped(std::string_view text);

// The text as CDATA sections on a single line: "]]>" and "<?" are split across two sections, and
// each line gets a section of its own, with "&#xA;" for each line feed between them; an empty line
// between two line feeds gets no section.
std::string xml_character_data(std::string_view text);

}  // namespace harness
