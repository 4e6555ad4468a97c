// The reader against the reference reader (today's reader before the arena-based one, kept in
// reference_reader.cpp): on the conformance cases and on generated and damaged documents, `parse`
// and a `Reader` used for every document in turn must make the same value as the reference,
// compared by its JSON rendering (which shows every kind, every number as it is held, every decoded
// text and the member order), or fail with the same message at the same position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "json/reader.hpp"
#include "reference_reader.hpp"
#include "support/render.hpp"

namespace {

using namespace std::string_view_literals;

// Runs the same bytes through json::parse and json_reference::parse and compares the two results
// as text, so neither value type needs to know the other. Input comes from DocumentMaker or from a
// directory of case files, and expect_same_reading is where both parsers meet. In DocumentMaker,
// value, object and list call each other with a growing depth and append to one shared string,
// while damaged and records work on whole documents. The random choices draw on one engine with a
// fixed seed, so adding, removing or reordering a draw changes the documents that follow it.
std::string reference_rendering(const json_reference::Value& value) {
    std::string out;
    json_reference::render_debug(out, value);
    return out;
}

// What a reading makes, as the reference reader's rendering shows it, or its error's message.
std::string outcome(const harness::Expected<const json::Value*, json::ParseError>& reading) {
    return reading ? harness::debug_text(*reading.value())
                   : harness::format_message("{}", reading.error());
}

// One reader for every document of this file, so that each reading reuses the memory of the
// one before: of documents of every kind, read or refused.
json::Reader& reused_reader() {
    static json::Reader reader;
    return reader;
}

void expect_same_reading(const std::string& document) {
    const auto ours = json::parse(document);
    const auto reference = json_reference::parse(document);
    const std::string expected = reference ? reference_rendering(reference.value())
                                           : harness::format_message("{}", reference.error());
    ASSERT_EQ(ours.has_value(), reference.has_value())
        << harness::debug_text(document) << "\n ours: "
        << (ours ? harness::debug_text(ours.value()) : harness::format_message("{}", ours.error()))
        << "\n reference: " << expected;
    if (ours.has_value()) {
        EXPECT_EQ(harness::debug_text(ours.value()), expected) << harness::debug_text(document);
    } else {
        EXPECT_EQ(harness::format_message("{}", ours.error()), expected)
            << harness::debug_text(document);
    }
    EXPECT_EQ(outcome(reused_reader().read(document)), expected)
        << "read by a reused reader: " << harness::debug_text(document);
}

// Random documents: every kind of value, numbers of every shape (with many near the limits of
// exact arithmetic), texts with escapes, multi-byte and broken UTF-8, white space with line
// feeds, objects with repeated keys and with more members than the small-object sort takes.
class DocumentMaker {
  public:
    explicit DocumentMaker(std::uint64_t seed) : random_(seed) {}

    std::string document() {
        std::string out;
        white_space(out);
        value(out, 0);
        white_space(out);
        return out;
    }

    // A copy of `document` cut short, with a byte replaced, inserted or removed.
    std::string damaged(std::string document) {
        // The literal is split because a hex escape takes as many hex digits as follow, so the `e`
        // would join \xff. The sv suffix keeps the length, without which the view would end at the
        // zero byte.
        static constexpr std::string_view specials =
            "\",]}:[{\\\x00\xff"
            "e.-+0u\n"sv;
        // The range includes the position just past the last byte. There an insertion appends and
        // a cut changes nothing, while replacing and erasing need the bounds checks below.
        const std::size_t place = pick(document.size() + 1);
        switch (pick(4)) {
            case 0:
                document.resize(place);
                break;
            case 1:
                if (place < document.size()) {
                    document[place] = specials[pick(specials.size())];
                }
                break;
            case 2:
                document.insert(place, 1, specials[pick(specials.size())]);
                break;
            default:
                if (place < document.size()) {
                    document.erase(place, 1);
                }
        }
        return document;
    }

    // A list of records: objects that mostly repeat a few key sequences, some with a key
    // replaced, repeated or moved; keys short and often equal, around 255 bytes long, and,
    // in a large first and last object, more distinct keys than the reader keeps track of.
    std::string records() {
        // One to eight key sequences of 0 to 11 keys. Drawing records from so few sequences makes
        // the same keys in the same order come back often.
        std::vector<std::vector<std::string>> kinds(1 + pick(8));
        for (auto& keys : kinds) {
            for (std::size_t n = pick(12); n > 0; --n) {
                keys.push_back(record_key());
            }
        }
        std::string out = "[" + many_keys();
        for (std::size_t n = pick(300); n > 0; --n) {
            // A copy, so that an edit to one record leaves the sequence intact for later ones.
            // Edits need a non-empty list because pick cannot take 0.
            std::vector<std::string> keys = kinds[pick(kinds.size())];
            if (!keys.empty() && chance(30)) {
                switch (pick(3)) {
                    case 0:
                        keys[pick(keys.size())] = record_key();
                        break;
                    case 1:
                        // Repeats a key of the same record at a random place: [a, b] can become
                        // [b, a, b]. Inserting an element of the vector into itself is allowed by
                        // std::vector.
                        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(pick(keys.size())),
                                    keys[pick(keys.size())]);
                        break;
                    default:
                        std::swap(keys[pick(keys.size())], keys[pick(keys.size())]);
                }
            }
            // The comma can be unconditional because the object from many_keys already stands
            // first in the list.
            out += ",{";
            for (std::size_t i = 0; i < keys.size(); ++i) {
                // Keys go in unescaped, which works because record_key makes only letters, digits
                // and underscores. Keys a and bx might give {"a":5,"bx":17}.
                out += (i == 0 ? "\"" : ",\"") + keys[i] + "\":" + std::to_string(pick(1000));
            }
            out += '}';
        }
        return out + "," + many_keys() + "]";
    }

  private:
    // A quarter of the keys are runs of 250 to 259 `k`, equal whenever their lengths are. Another
    // quarter are key_0 to key_2999, overlapping the names in many_keys. The rest come from only
    // nine short keys, such as a, bx or cxx.
    std::string record_key() {
        switch (pick(4)) {
            case 0:
                return std::string(250 + pick(10), 'k');
            case 1:
                return "key_" + std::to_string(pick(3000));
            default:
                return std::string(1, static_cast<char>('a' + pick(3))) + std::string(pick(3), 'x');
        }
    }

    // Makes 2000 to 2999 members in shuffled order over exactly 1500 distinct keys, so at least
    // 500 members repeat a key. The value is the number before the modulo: 7 and 1507 both become
    // key_7 but hold 7 and 1507, so the rendering shows which one was kept.
    std::string many_keys() {
        std::vector<std::size_t> numbers(2000 + pick(1000));
        std::iota(numbers.begin(), numbers.end(), std::size_t{0});
        std::shuffle(numbers.begin(), numbers.end(), random_);
        std::string out = "{";
        for (const std::size_t number : numbers) {
            out += (out.size() == 1 ? "\"key_" : ",\"key_") + std::to_string(number % 1500) +
                   "\":" + std::to_string(number);
        }
        return out + "}";
    }

    // Uniform over 0 to bound - 1. The bound must be at least 1, since 0 would wrap around to the
    // largest std::size_t.
    std::size_t pick(std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }
    bool chance(int percent) { return pick(100) < static_cast<std::size_t>(percent); }

    // Three calls in four add nothing; the others add up to three blanks, possibly none.
    void white_space(std::string& out) {
        static constexpr std::string_view blanks = " \t\r\n";
        for (std::size_t n = pick(4) == 0 ? pick(4) : 0; n > 0; --n) {
            out += blanks[pick(blanks.size())];
        }
    }

    void digits(std::string& out, std::size_t count) {
        for (; count > 0; --count) {
            out += static_cast<char>('0' + pick(10));
        }
    }

    void number(std::string& out) {
        // Values where rounding or range decides the result: 2^53 + 1 in three spellings, both
        // sides of the smallest normal and the largest finite double, half the smallest subnormal,
        // and integers one past the unsigned and signed 64-bit ranges.
        static constexpr std::string_view boundaries[] = {
            "9007199254740993.0",
            "9007199254740993e0",
            "90071992547409925e-1",
            "2.2250738585072011e-308",
            "2.2250738585072012e-308",
            "1.7976931348623157e308",
            "1.7976931348623159e308",
            "4.9e-324",
            "2.4703282292062328e-324",
            "18446744073709551616",
            "-9223372036854775809",
            "123456789012345678901234567890",
            "1e23",
            "8.98846567431158e307",
            "0.1e-400",
            "1e400",
        };
        switch (pick(6)) {
            case 0:
                out += boundaries[pick(std::size(boundaries))];
                return;
            case 1: {
                // Odd integers between 2^53 and 2^54 lie halfway between two doubles.
                const std::uint64_t n = (std::uint64_t{1} << 53) + pick(std::uint64_t{1} << 53);
                out += std::to_string(n);
                // Keeps the value but makes it a fraction or exponent literal instead of a plain
                // integer. 9007199254740993.0 is equally far from the doubles ending in 992 and
                // 994.
                out += pick(2) == 0 ? ".0" : "e0";
                return;
            }
            default:
                break;
        }
        if (chance(40)) {
            out += '-';
        }
        // A leading zero must stand alone, as JSON forbids 01, so more digits follow only a
        // nonzero first digit. That branch gives 1 to 8 digits in all, or up to 25 one time in
        // five.
        if (chance(20)) {
            out += '0';
        } else {
            out += static_cast<char>('1' + pick(9));
            digits(out, pick(chance(20) ? 25 : 8));
        }
        if (chance(60)) {
            out += '.';
            // At least one digit, because the grammar refuses a bare point; the exponent below has
            // the same minimum. Numbers built here are thus well formed, though a four-digit
            // exponent can still put them out of range.
            digits(out, 1 + pick(chance(30) ? 22 : 6));
        }
        if (chance(40)) {
            out += pick(2) == 0 ? 'e' : 'E';
            if (chance(60)) {
                out += pick(2) == 0 ? '-' : '+';
            }
            digits(out, 1 + pick(chance(10) ? 4 : 2));
        }
    }

    void text(std::string& out) {
        // Valid content, including the last code point before the surrogates (ED 9F BF), the
        // highest one (F4 8F BF BF) and 0x7F, which may stand raw because only bytes below 0x20
        // are refused.
        static constexpr std::string_view pieces[] = {
            "\\n",
            "\\\"",
            "\\\\",
            "\\/",
            "\\b\\f\\r\\t",
            "\\u0041",
            "\\u00e9",
            "\\u20AC",
            "\\uD83D\\uDE00",
            "\\u0000",
            "\xC3\xA9",
            "\xE2\x82\xAC",
            "\xED\x9F\xBF",
            "\xEF\xBF\xBD",
            "\xF0\x9F\x98\x80",
            "\xF4\x8F\xBF\xBF",
            "\x7F",
        };
        // Lone or mismatched surrogates, bad escapes, overlong and cut UTF-8, and a raw control
        // byte. Only about 1.5 percent of pieces come from here, as one bad piece ends the reading
        // of the whole document.
        static constexpr std::string_view broken[] = {
            "\\uDE00",  "\\uD83Dx", "\\uD83D\\u0041", "\\u12G4",      "\\x",
            "\x80",     "\xC0\xAF", "\xE0\x80\x80",   "\xED\xA0\x80", "\xF4\x90\x80\x80",
            "\xE2\x82", "\xF5",     "\x01",
        };
        out += '"';
        for (std::size_t n = pick(6); n > 0; --n) {
            if (chance(50)) {
                for (std::size_t k = pick(chance(20) ? 40 : 10); k > 0; --k) {
                    out += static_cast<char>('a' + pick(26));
                }
            } else if (chance(97)) {
                out += pieces[pick(std::size(pieces))];
            } else {
                out += broken[pick(std::size(broken))];
            }
        }
        out += '"';
    }

    void list(std::string& out, unsigned depth) {
        out += '[';
        white_space(out);
        for (std::size_t n = pick(6), i = 0; i < n; ++i) {
            if (i > 0) {
                out += ',';
            }
            white_space(out);
            value(out, depth + 1);
            white_space(out);
        }
        out += ']';
    }

    void object(std::string& out, unsigned depth) {
        static constexpr std::string_view keys[] = {
            "path", "line", "kind", "a", "ab", "", "B", "\\u00e9", "pa\\u0074h", "\xC3\xA9"};
        out += '{';
        // One object in twenty has 17 to 46 members; the others have at most 5.
        const std::size_t n = chance(5) ? 17 + pick(30) : pick(6);
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) {
                out += ',';
            }
            white_space(out);
            if (chance(70)) {
                out += '"';
                out += keys[pick(std::size(keys))];
                out += '"';
            } else {
                text(out);
            }
            white_space(out);
            out += ':';
            white_space(out);
            value(out, depth + 1);
        }
        out += '}';
    }

    void value(std::string& out, unsigned depth) {
        if (depth == 0 && chance(2)) {
            // Nested close to the depth limit, on either side of it.
            const std::size_t levels = 124 + pick(6);
            out += std::string(levels, '[') + "0" + std::string(levels, ']');
            return;
        }
        // Below depth 4 only the first four kinds, which hold no other values, can be drawn. This
        // ends the recursion: containers open at depths 0 to 4, five levels at most.
        const std::size_t choice = depth > 4 ? pick(4) : pick(7);
        switch (choice) {
            case 0:
                out += "null";
                return;
            case 1:
                out += pick(2) == 0 ? "true" : "false";
                return;
            case 2:
                number(out);
                return;
            case 3:
                text(out);
                return;
            case 4:
            case 5:
                object(out, depth);
                return;
            default:
                list(out, depth);
        }
    }

    std::mt19937_64 random_;
};

TEST(ReaderDifferential, GeneratedDocumentsReadAsTheReferenceReadsThem) {
    DocumentMaker maker(20261216);
    for (int round = 0; round < 4000; ++round) {
        const std::string document = maker.document();
        expect_same_reading(document);
        for (int k = 0; k < 4; ++k) {
            // damaged takes its argument by value, so each of the four variants starts from the
            // undamaged document. With the original that makes five comparisons a round.
            expect_same_reading(maker.damaged(document));
        }
        // Stops after the first round that differs, so that one cause does not fill the log with
        // thousands of reports.
        if (HasFailure()) {
            return;
        }
    }
}

TEST(ReaderDifferential, RecordsReadAsTheReferenceReadsThem) {
    DocumentMaker maker(20261217);
    for (int round = 0; round < 40; ++round) {
        expect_same_reading(maker.records());
        if (HasFailure()) {
            return;
        }
    }
}

TEST(ReaderDifferential, ConformanceCasesReadAsTheReferenceReadsThem) {
    const char* dir = std::getenv("JSON_TEST_SUITE_DIR");
    if (dir == nullptr) {
        GTEST_SKIP() << "JSON_TEST_SUITE_DIR is not set (tools/fetch_json_test_suite.sh prints it)";
    }
    std::size_t cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // Binary mode keeps carriage returns and other bytes as they are on disk, which positions
        // depend on. The empty braces stand for the end-of-stream iterator.
        expect_same_reading(std::string(std::istreambuf_iterator<char>(in), {}));
        ++cases;
    }
    // Without this an empty directory would pass with nothing compared.
    EXPECT_GT(cases, 0u) << "no cases in " << dir;
}

}  // namespace
