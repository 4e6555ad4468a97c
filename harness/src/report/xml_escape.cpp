#include "report/xml_escape.hpp"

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

// XML 1.0 has no way to carry the control characters other than tab, line feed and carriage
// return, nor U+FFFE and U+FFFF, not even as character references; a document holding one is not
// XML at all. Each is therefore written as U+FFFD, so that whatever a test prints, the report
// stays readable.
std::string xml_characters_only(std::string_view text) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
            result += replacement;
        } else if (byte == 0xEF && text.substr(i, 3) == "\xEF\xBF\xBE") {
            result += replacement;
            i += 2;
        } else if (byte == 0xEF && text.substr(i, 3) == "\xEF\xBF\xBF") {
            result += replacement;
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace

std::string xml_attribute_escaped(std::string_view raw) {
    const std::string text = xml_characters_only(raw);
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

std::string xml_character_data(std::string_view raw) {
    // "]]>" and "<?" are split across two sections first, the second on the result of the first.
    const std::string data = replaced_all(
        replaced_all(xml_characters_only(raw), "]]>", "]]]]><![CDATA[>"), "<?", "<]]><![CDATA[?");
    // Then one section per line, with "&#xA;" between them. An empty line between two line feeds
    // gets no section; the first and the last line always get one, so that an empty text is one
    // empty section. The lines are sectioned here rather than by replacing and then removing
    // markup, which could not tell an empty section from the text's own "<![CDATA[" before a line
    // feed.
    std::string result;
    result.reserve(data.size() + 12);
    std::size_t line_start = 0;
    while (true) {
        const std::size_t line_end = data.find('\n', line_start);
        const bool last = line_end == std::string::npos;
        const std::string_view line = std::string_view(data).substr(
            line_start, last ? std::string::npos : line_end - line_start);
        if (!line.empty() || line_start == 0 || last) {
            result += "<![CDATA[";
            result += line;
            result += "]]>";
        }
        if (last) {
            return result;
        }
        result += "&#xA;";
        line_start = line_end + 1;
    }
}

}  // namespace harness
