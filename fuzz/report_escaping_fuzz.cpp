// The escaping of the json and junit reports: whatever text a test prints, a JSON reader and an
// XML parser read back exactly the text (after the replacements the XML form documents).
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "json/reader.hpp"
#include "reference_utf8.hpp"
#include "report/json_escape.hpp"
#include "report/xml_escape.hpp"
#include "support/lossy_text.hpp"

namespace {

void check_json_string(const std::string& text) {
    std::string document = "\"";
    harness::append_json_escaped(document, text);
    document += '"';
    const auto read = json::parse(document);
    if (!read || read.value() != text)
        std::abort();
}

void append_scalar(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool xml_can_carry(char32_t c) {
    return c == U'\t' || c == U'\n' || c == U'\r' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

// What an XML parser gives back for the text: characters XML cannot carry are U+FFFD, and a
// carriage return written raw reaches the reader as the white space it normalises it to: a line
// feed in character data, a blank in an attribute value (raw tabs too).
std::string expected_after_parse(const std::string& text, bool attribute) {
    std::string out;
    for (char32_t c : fuzz::scalars_of(text)) {
        if (!xml_can_carry(c))
            c = 0xFFFD;
        if (c == U'\r')
            c = attribute ? U' ' : U'\n';
        if (c == U'\t' && attribute)
            c = U' ';
        append_scalar(out, c);
    }
    return out;
}

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
struct XmlFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};

void check_xml(const std::string& text) {
    const std::string document = "<r a=\"" + harness::xml_attribute_escaped(text) + "\">" +
                                 harness::xml_character_data(text) + "</r>";
    const std::unique_ptr<xmlDoc, DocumentFree> parsed(
        xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, "UTF-8",
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE));
    if (!parsed)
        std::abort();
    xmlNode* root = xmlDocGetRootElement(parsed.get());
    const std::unique_ptr<xmlChar, XmlFree> attribute(
        xmlGetProp(root, reinterpret_cast<const xmlChar*>("a")));
    const std::unique_ptr<xmlChar, XmlFree> content(xmlNodeGetContent(root));
    if (!attribute || !content)
        std::abort();
    if (reinterpret_cast<const char*>(attribute.get()) != expected_after_parse(text, true)) {
        std::abort();
    }
    if (reinterpret_cast<const char*>(content.get()) != expected_after_parse(text, false)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        harness::lossy_text(std::string_view(reinterpret_cast<const char*>(data), size));
    check_json_string(text);
    check_xml(text);
    return 0;
}
