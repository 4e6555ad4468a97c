// The JSON reader on arbitrary bytes: it either fails with a position inside the document or
// gives a value that, written back as JSON and read again, is the same value. `parse`, a
// `json::Reader` used for every input in turn and the reference reader (the reader before the
// byte index and the arena, in selftest/json) make the same value or the same error.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "json/reader.hpp"
#include "reference_reader.hpp"
#include "report/json_escape.hpp"
#include "support/render.hpp"

namespace {

// Writes the number with std::to_chars in the type it is held in; for a finite double that is the
// shortest text that reads back as the same value.
void write_number(std::string& out, const json::Number& number) {
    char digits[64];
    const auto end = std::visit(
        [&](auto held) { return std::to_chars(digits, digits + sizeof digits, held).ptr; },
        number.held());
    const std::string_view written(digits, static_cast<std::size_t>(end - digits));
    out += written;
    // A double keeps a fraction or exponent so that it is read back as a double.
    if (std::holds_alternative<double>(number.held()) &&
        written.find_first_of(".e") == std::string_view::npos) {
        // 2.0 is written as "2" and becomes "2.0", while 1e+30 already has its exponent and stays
        // as it is.
        out += ".0";
    }
}

// Appends the value as compact JSON, calling itself for elements and member values, so the
// recursion goes as deep as the document nests. Each branch dereferences only the accessor that
// matches the kind just tested.
void write_json(std::string& out, const json::Value& value) {
    switch (value.kind()) {
        case json::Value::Kind::null:
            out += "null";
            break;
        case json::Value::Kind::bool_:
            out += *value.as_bool() ? "true" : "false";
            break;
        case json::Value::Kind::number:
            write_number(out, *value.as_number());
            break;
        case json::Value::Kind::text:
            out += '"';
            harness::append_json_escaped(out, *value.as_text());
            out += '"';
            break;
        case json::Value::Kind::list: {
            out += '[';
            // Empty before the first element and a comma from then on, so an empty list gives "[]"
            // and no comma trails.
            const char* separator = "";
            const auto list = value.as_list();
            for (const json::Value& element : *list) {
                out += separator;
                write_json(out, element);
                separator = ",";
            }
            out += ']';
            break;
        }
        case json::Value::Kind::object: {
            out += '{';
            const char* separator = "";
            for (const json::Member& member : value.as_object()->members()) {
                out += separator;
                out += '"';
                harness::append_json_escaped(out, member.key());
                out += "\":";
                write_json(out, member.value());
                separator = ",";
            }
            out += '}';
            break;
        }
    }
}

// What a reading makes, as the reference reader's rendering shows it, or its error's message.
std::string outcome(const harness::Expected<json::Value, json::ParseError>& reading) {
    return reading ? harness::debug_text(reading.value())
                   : harness::format_message("{}", reading.error());
}

void expect_same_readings(std::string_view document,
                          const harness::Expected<json::Value, json::ParseError>& parsed) {
    static json::Reader reader;
    const auto read = reader.read(document);
    const auto reference = json_reference::parse(document);
    std::string expected;
    if (reference) {
        json_reference::render_debug(expected, reference.value());
    } else {
        expected = harness::format_message("{}", reference.error());
    }
    const std::string by_reader =
        read ? harness::debug_text(*read.value()) : harness::format_message("{}", read.error());
    if (outcome(parsed) != expected || by_reader != expected)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    const auto first = json::parse(document);
    expect_same_readings(document, first);
    if (!first) {
        const json::ParseError& error = first.error();
        const auto lines =
            static_cast<std::size_t>(std::count(document.begin(), document.end(), '\n'));
        if (error.code() == nullptr || error.message().empty())
            std::abort();
        if (error.line() < 1 || error.line() > lines + 1 || error.column() > document.size() + 1) {
            std::abort();
        }
        return 0;
    }
    std::string written;
    write_json(written, first.value());
    const auto second = json::parse(written);
    if (!second)
        std::abort();
    if (harness::debug_text(first.value()) != harness::debug_text(second.value()))
        std::abort();
    return 0;
}
