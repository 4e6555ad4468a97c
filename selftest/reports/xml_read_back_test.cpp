// The escaping read back by an XML reader (xmllint, run as a child process).
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "child_run.hpp"
#include "report/xml_escape.hpp"
#include "temporary_folder.hpp"

namespace harness {
namespace {

// Texts made of random runs of the pieces that meet the escaping: section starts and ends,
// processing-instruction starts, line feeds, other markup and multi-byte UTF-8. A carriage return
// is left out: it is written as itself, and every XML reader reads it back as a line feed.
std::vector<std::string> generated_texts(std::size_t count) {
    static const std::vector<std::string> pieces = {"]]>",
                                                    "<![CDATA[",
                                                    "\n",
                                                    "<?",
                                                    "?>",
                                                    "<",
                                                    ">",
                                                    "]",
                                                    "]]",
                                                    "[",
                                                    "<!",
                                                    "&",
                                                    "&#xA;",
                                                    "&amp;",
                                                    "<t>",
                                                    "</t>",
                                                    "\"",
                                                    "\t",
                                                    " ",
                                                    "x",
                                                    "\xc3\xa9",
                                                    "\xe2\x82\xac",
                                                    "\xf0\x9d\x84\x9e"};
    std::mt19937 random(20261216);
    std::uniform_int_distribution<std::size_t> length(0, 24);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < count; ++i) {
        std::string text;
        for (std::size_t n = length(random); n > 0; --n) {
            text += pieces[piece(random)];
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

// The text content of each <t> element of `document`, as an XML reader sees it: the document's
// canonical form (which writes "&", "<" and ">" of text as references) read back.
std::vector<std::string> texts_read_back(const std::string& document) {
    selftest::TemporaryFolder folder;
    const std::filesystem::path file = folder.path() / "texts.xml";
    std::ofstream(file, std::ios::binary) << document;
    const selftest::ChildResult canonical =
        selftest::run_child({.program = "/usr/bin/xmllint", .arguments = {"--c14n", file}});
    EXPECT_EQ(canonical.status, 0) << canonical.err;
    std::vector<std::string> texts;
    const std::string& form = canonical.out;
    for (std::size_t start = form.find("<t>"); start != std::string::npos;
         start = form.find("<t>", start)) {
        start += 3;
        const std::size_t end = form.find("</t>", start);
        std::string text;
        for (std::size_t at = start; at < end; ++at) {
            const std::string_view rest = std::string_view(form).substr(at, end - at);
            if (rest.starts_with("&amp;")) {
                text += '&';
                at += 4;
            } else if (rest.starts_with("&lt;")) {
                text += '<';
                at += 3;
            } else if (rest.starts_with("&gt;")) {
                text += '>';
                at += 3;
            } else {
                text += form[at];
            }
        }
        texts.push_back(std::move(text));
        start = end;
    }
    return texts;
}

TEST(XmlCharacterData, AnXmlReaderReadsEveryTextBackWhole) {
    const std::vector<std::string> texts = generated_texts(400);
    std::string document = "<r>";
    for (const std::string& text : texts) {
        document += "<t>" + xml_character_data(text) + "</t>";
    }
    document += "</r>";
    const std::vector<std::string> read_back = texts_read_back(document);
    ASSERT_EQ(read_back.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(read_back[i], texts[i]) << "written as " << xml_character_data(texts[i]);
    }
}

}  // namespace
}  // namespace harness
