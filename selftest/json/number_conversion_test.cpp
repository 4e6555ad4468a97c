// Every double the reader makes is the one std::from_chars makes of the same literal, whichever of
// the reader's conversions takes it: generated literals of up to 19 significant digits over the
// whole exponent range, halfway points between doubles, shortest and 17-digit spellings of random
// doubles, subnormals and the edges of the range.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "json/reader.hpp"
#include "support/render.hpp"

namespace {

class LiteralMaker {
  public:
    explicit LiteralMaker(std::uint64_t seed) : random_(seed) {}

    // Significant digits, with a point somewhere or none, and an exponent that keeps the value
    // within `low` and `high` decimal orders of magnitude.
    std::string decimal(std::size_t digit_count, int low, int high) {
        std::string digits(1, static_cast<char>('1' + pick(9)));
        while (digits.size() < digit_count) {
            digits += static_cast<char>('0' + pick(10));
        }
        const std::size_t point = pick(digit_count + 1);
        const int order = low + static_cast<int>(pick(static_cast<std::size_t>(high - low + 1)));
        const int exponent = order - static_cast<int>(point);
        std::string literal = pick(2) == 0 ? "-" : "";
        literal += point == 0 ? "0" : digits.substr(0, point);
        if (point < digit_count) {
            literal += "." + digits.substr(point);
        }
        return literal + (pick(2) == 0 ? "e" : "E") + std::to_string(exponent);
    }

    // The exact decimal of the point halfway between a random double of at most 2^64 and the
    // next one, which needs at most 19 significant digits when both are integers.
    std::string halfway_integer() {
        const int bits = 54 + static_cast<int>(pick(11));
        const std::uint64_t step = std::uint64_t{1} << (bits - 53);
        const std::uint64_t below = (std::uint64_t{1} << (bits - 1)) +
                                    pick_word() % (std::uint64_t{1} << (bits - 1)) / step * step;
        const std::uint64_t halfway = below + step / 2;
        return std::to_string(halfway) + (pick(2) == 0 ? ".0" : "e0");
    }

    // A random finite double, spelt shortest or with 17 significant digits.
    std::string random_double() {
        double value;
        do {
            value = std::bit_cast<double>(pick_word());
        } while (!std::isfinite(value));
        char buffer[64];
        const auto end = pick(2) == 0 ? std::to_chars(buffer, buffer + sizeof buffer, value,
                                                      std::chars_format::scientific)
                                      : std::to_chars(buffer, buffer + sizeof buffer, value,
                                                      std::chars_format::scientific, 16);
        return std::string(buffer, end.ptr);
    }

  private:
    std::size_t pick(std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }
    std::uint64_t pick_word() { return random_(); }

    std::mt19937_64 random_;
};

// Reads all literals that std::from_chars takes without a range error as one list and compares
// each element with its double, bit for bit. Literals beyond the range of doubles, which the
// reader rejects or reads as zero, are left to the error tests.
void expect_doubles_as_from_chars(const std::vector<std::string>& literals) {
    std::vector<std::string> kept;
    std::vector<double> expected;
    std::string document = "[";
    for (const std::string& literal : literals) {
        double value = 0;
        if (std::from_chars(literal.data(), literal.data() + literal.size(), value).ec ==
            std::errc()) {
            document += (kept.empty() ? "" : ",") + literal;
            kept.push_back(literal);
            expected.push_back(value);
        }
    }
    document += ']';
    ASSERT_GT(kept.size(), literals.size() / 2);
    const auto read = json::parse(document);
    ASSERT_TRUE(read.has_value()) << harness::format_message("{}", read.error());
    const auto elements = *read.value().as_list();
    ASSERT_EQ(elements.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const auto held = elements[i].as_number()->held();
        ASSERT_TRUE(std::holds_alternative<double>(held)) << kept[i];
        EXPECT_EQ(std::bit_cast<std::uint64_t>(std::get<double>(held)),
                  std::bit_cast<std::uint64_t>(expected[i]))
            << kept[i];
    }
}

TEST(NumberConversion, SeventeenDigitsOverTheWholeRange) {
    LiteralMaker maker(17);
    std::vector<std::string> literals;
    for (int i = 0; i < 30000; ++i) {
        literals.push_back(maker.decimal(17, -325, 309));
    }
    expect_doubles_as_from_chars(literals);
}

TEST(NumberConversion, UpToNineteenDigitsNearOneAndFarFromIt) {
    LiteralMaker maker(19);
    std::vector<std::string> literals;
    for (std::size_t digits = 1; digits <= 19; ++digits) {
        for (int i = 0; i < 1000; ++i) {
            literals.push_back(maker.decimal(digits, -25, 25));
            literals.push_back(maker.decimal(digits, -345, 310));
        }
    }
    expect_doubles_as_from_chars(literals);
}

TEST(NumberConversion, HalfwayPointsBetweenDoubles) {
    LiteralMaker maker(2);
    std::vector<std::string> literals;
    for (int i = 0; i < 20000; ++i) {
        literals.push_back(maker.halfway_integer());
    }
    expect_doubles_as_from_chars(literals);
}

TEST(NumberConversion, ShortestAndSeventeenDigitSpellingsOfRandomDoubles) {
    LiteralMaker maker(64);
    std::vector<std::string> literals;
    for (int i = 0; i < 30000; ++i) {
        literals.push_back(maker.random_double());
    }
    expect_doubles_as_from_chars(literals);
}

TEST(NumberConversion, EdgesOfTheRange) {
    expect_doubles_as_from_chars({
        "2.2250738585072011e-308",  // the largest subnormal
        "2.2250738585072012e-308",  // rounds up to the smallest normal
        "2.2250738585072014e-308",  // the smallest normal
        "2.225073858507201e-308",
        "4.9406564584124654e-324",  // the smallest subnormal
        "1e-320",
        "9.9999999999999999e-309",
        "1.7976931348623157e308",  // the largest double
        "1.7976931348623158e308",
        "9007199254740993.0",
        "9007199254740993e0",
        "18446744073709551615.0",
        "9999999999999999999e-342",
        "1000000000000000000e-361",
        "9999999999999999999e288",
        "1e-342",
        "1e308",
        "0.1",
        "0.30000000000000004",
        "8.98846567431158e307",
        "1e23",
        "5e-324",
    });
}

}  // namespace
