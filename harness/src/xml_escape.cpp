#include "xml_escape.hpp"

namespace harness {

namespace {

std::string replaced_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    result.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, at)) {
        result.append(text, at, found - at);
        result += to;
        at = found + from.size();
    }
    result.append(text, at);
    return result;
}

}  // namespace

std::string xml_attribute_escaped(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char character : text) {
        switch (character) {
            case '&':
                result += "&amp;";
                break;
            case '<':
                result += "&lt;";
                break;
            case '"':
                result += "&quot;";
                break;
            case '\n':
                result += "&#xA;";
                break;
            default:
                result += character;
        }
    }
    return result;
}

std::string xml_character_data(std::string_view text) {
    // Each step works on the result of the one before; the order matters, since the later steps
    // must not undo the section ends that the earlier ones wrote.
    std::string data = replaced_all(text, "]]>", "]]]]><![CDATA[>");
    data = replaced_all(data, "<?", "<]]><![CDATA[?");
    data = replaced_all(data, "\n", "]]>&#xA;<![CDATA[");
    data = replaced_all(data, "<![CDATA[]]>", "");
    return "<![CDATA[" + data + "]]>";
}

}  // namespace harness
