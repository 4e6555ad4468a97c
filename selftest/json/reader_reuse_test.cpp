// A reader used for one document after another: each reading makes what `parse` makes, whatever
// was read before it (larger or smaller trees, refused documents), and its value lives on in a
// reader moved to.
#include <gtest/gtest.h>

#include <string>

#include "json/reader.hpp"
#include "support/render.hpp"

namespace {

std::string rendering_of_parse(std::string_view document) {
    const auto parsed = json::parse(document);
    return parsed ? harness::debug_text(parsed.value())
                  : harness::format_message("{}", parsed.error());
}

std::string rendering_of_read(json::Reader& reader, std::string_view document) {
    const auto read = reader.read(document);
    return read ? harness::debug_text(*read.value()) : harness::format_message("{}", read.error());
}

// Records with the same keys in other orders, long texts (blocks of their own in the arena) and a
// list long enough for an element array of its own.
std::string large_document(int records) {
    std::string out = "{\"records\": [";
    for (int i = 0; i < records; ++i) {
        out += i == 0 ? "" : ",";
        out += i % 2 == 0 ? "{\"path\": \"src/a" + std::to_string(i) +
                                ".cpp\", \"line\": " + std::to_string(i) + "}"
                          : "{\"line\": " + std::to_string(i) + ", \"path\": \"" +
                                std::string(static_cast<std::size_t>(i % 97) * 400, 'p') + "\"}";
    }
    return out + "], \"id\": \"REQ-1\"}";
}

TEST(ReaderReuse, EachReadingMakesWhatParseMakes) {
    const std::string documents[] = {
        large_document(3000), "[1, {\"path\": \"x\"}]", "{\"path\": 1, \"path\": 2",
        large_document(20),   "\"\xC3\xA9\"",           large_document(5000),
        "[\"\xE2\x82\"]",     large_document(3000),
    };
    json::Reader reader;
    for (const std::string& document : documents) {
        EXPECT_EQ(rendering_of_read(reader, document), rendering_of_parse(document))
            << document.substr(0, 80);
    }
}

TEST(ReaderReuse, AValueLivesOnInTheReaderMovedTo) {
    json::Reader reader;
    const auto read = reader.read("{\"id\": \"REQ-7\", \"stages\": [\"impl\", \"test\"]}");
    ASSERT_TRUE(read.has_value());
    const json::Value& root = *read.value();
    json::Reader moved_to = std::move(reader);
    EXPECT_EQ(root["stages"][1], "test");
    EXPECT_EQ(root["id"], "REQ-7");
    // The reader moved from reads on, into memory of its own.
    EXPECT_EQ(rendering_of_read(reader, "[true]"), rendering_of_parse("[true]"));
    EXPECT_EQ(root["id"], "REQ-7");
}

}  // namespace
