#include "report/xml_escape.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace harness {
namespace {

TEST(XmlAttribute, EscapesAmpersandLessThanQuoteAndLineFeed) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a & b", "a &amp; b"},
        {"<tag>", "&lt;tag>"},
        {"\"quoted\"", "&quot;quoted&quot;"},
        {"one\ntwo", "one&#xA;two"},
        {"it's \\ \t \xc3\xa9", "it's \\ \t \xc3\xa9"},
        {"&amp;", "&amp;amp;"},
        {"bell \x07 nul", std::string("bell \xEF\xBF\xBD nul")},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(xml_attribute_escaped(text), escaped);
    }
}

TEST(XmlCharacterData, SplitsSectionsAtMarkupAndLineFeeds) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain & <text>", "<![CDATA[plain & <text>]]>"},
        {"a]]>b", "<![CDATA[a]]]]><![CDATA[>b]]>"},
        {"<?xml?>", "<![CDATA[<]]><![CDATA[?xml?>]]>"},
        {"one\ntwo", "<![CDATA[one]]>&#xA;<![CDATA[two]]>"},
        // Empty sections between line feeds go; those at the very ends stay.
        {"a\n\n\nb", "<![CDATA[a]]>&#xA;&#xA;&#xA;<![CDATA[b]]>"},
        {"\nline\n", "<![CDATA[]]>&#xA;<![CDATA[line]]>&#xA;<![CDATA[]]>"},
        {"\n", "<![CDATA[]]>&#xA;<![CDATA[]]>"},
        // A section end right after a line feed: the steps run in order on each other's result.
        {"a\n]]>", "<![CDATA[a]]>&#xA;<![CDATA[]]]]><![CDATA[>]]>"},
        {"x]]>\n<?y", "<![CDATA[x]]]]><![CDATA[>]]>&#xA;<![CDATA[<]]><![CDATA[?y]]>"},
        {"", "<![CDATA[]]>"},
        // The text's own section start before a line feed stays text.
        {"a<![CDATA[\nb", "<![CDATA[a<![CDATA[]]>&#xA;<![CDATA[b]]>"},
        {"<![CDATA[\n\n", "<![CDATA[<![CDATA[]]>&#xA;&#xA;<![CDATA[]]>"},
        // Characters XML cannot carry at all; tab and carriage return it can.
        {std::string("esc \x1b nul \0 ff \f", 16),
         "<![CDATA[esc \xEF\xBF\xBD nul \xEF\xBF\xBD ff \xEF\xBF\xBD]]>"},
        {"tab\tcr\r", "<![CDATA[tab\tcr\r]]>"},
        {"not a character: \xEF\xBF\xBE \xEF\xBF\xBF",
         "<![CDATA[not a character: \xEF\xBF\xBD \xEF\xBF\xBD]]>"},
    };
    for (const auto& [text, data] : cases) {
        EXPECT_EQ(xml_character_data(text), data) << text;
    }
}

}  // namespace
}  // namespace harness
