// A single-pass recursive-descent reader that builds the tree straight into its arena. It never
// reads past the end of the input and recurses at most `max_depth` levels. json/README.md says
// what makes each part fast.
#include "json/reader.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "member_order.hpp"
#include "number_literal.hpp"
#include "reading_memory.hpp"
#include "support/utf8.hpp"
#include "tree.hpp"

namespace json {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Bytes that stand for themselves inside a text: printable ASCII but the quote and backslash.
constexpr std::array<bool, 256> plain_text_bytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) {
        plain[c] = c != '"' && c != '\\';
    }
    return plain;
}();

bool is_white_space(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

constexpr std::uint64_t ones = 0x0101010101010101;

// The place in memory of the first byte of a word read from memory that has any bit of `marks`
// set; `marks` is not 0.
std::ptrdiff_t first_marked_byte(std::uint64_t marks) {
    if constexpr (std::endian::native == std::endian::little) {
        return std::countr_zero(marks) / 8;
    } else {
        return std::countl_zero(marks) / 8;
    }
}

// The high bit of each byte of `word` that is not a plain text byte is set; bytes after the first
// such byte may be marked too, so only the lowest mark is exact.
std::uint64_t marks_of_special_bytes(std::uint64_t word) {
    constexpr std::uint64_t highs = 0x8080808080808080;
    const std::uint64_t quote = word ^ (ones * '"');
    const std::uint64_t backslash = word ^ (ones * '\\');
    return (((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) | (word - ones * 0x20) |
            word) &
           highs;
}

// How many of the bytes of `word`, read from memory on a little-endian machine, are ASCII digits
// before the first that is not. A digit byte less '0' is 0 to 9 and stays below 0x80 when 0x76 is
// added to it; carries only come from bytes after the first other byte.
int leading_digit_count(std::uint64_t word) {
    constexpr std::uint64_t highs = 0x8080808080808080;
    const std::uint64_t offsets = word ^ (ones * '0');
    const std::uint64_t marks = ((offsets + ones * 0x76) | offsets) & highs;
    return marks == 0 ? 8 : std::countr_zero(marks) / 8;
}

// The number that the first `count` (1 to 8) bytes of `word`, ASCII digits, stand for: the
// digits move to the top and '0's fill in below them; then pairs of digits are joined, then pairs
// of pairs, then the two halves.
[[gnu::always_inline]] inline std::uint64_t value_of_leading_digits(std::uint64_t word, int count) {
    if (count < 8) {
        word = word << (64 - 8 * count) | (ones * '0') >> (8 * count);
    }
    word -= ones * '0';
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FF;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFF;
    return (word * 10000 + (word >> 32)) & 0xFFFFFFFF;
}

constexpr std::array<std::uint64_t, 9> powers_of_ten = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

// Up to 19 digits always fit in 64 bits.
constexpr std::ptrdiff_t max_short_digits = 19;

bool is_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

constexpr std::size_t largest_chunk_size = 64 * 1024;

// Chunks of about an eighth of the document, so that the unused end of the last chunk stays small
// next to the tree, and small enough for the allocator to serve from memory it has already used.
std::size_t chunk_size_for(std::size_t document_size) {
    return std::clamp<std::size_t>(document_size / 8, 1024, largest_chunk_size);
}

// A reader's arena is reused for documents of any size, so its chunks are the largest.
constexpr std::size_t reader_chunk_size = largest_chunk_size;

// What tells the separators of lists and of objects apart: the closing bracket, and the errors
// for an input that ends inside one and for an element or member followed by neither a comma
// nor the closing bracket.
struct Brackets {
    char closing;
    ErrorCode end_inside;
    ErrorCode bad_separator;
};

constexpr Brackets list_brackets{']', ErrorCode::end_in_list, ErrorCode::bad_list_separator};
constexpr Brackets object_brackets{'}', ErrorCode::end_in_object, ErrorCode::bad_object_separator};

// One reading of one document into `arena`. The stacks and the scratch buffer of `memory` are
// held by the pass while it reads, as its own members, and given back when it ends.
//
// An `indexed` pass reads a document that is well-formed UTF-8, whose byte index is in
// `memory.index`: it skips the plain runs of texts by the index's marks, and checks no UTF-8
// sequence. The other pass reads any document byte by byte, a word at a time
// where it can, and checks each UTF-8 sequence in a text as it meets it, so that it places an
// error in one exactly.
template <bool indexed>
class Pass {
  public:
    Pass(std::string_view document, Arena& arena, ReadingMemory& memory)
        : begin_(document.data()),
          at_(begin_),
          end_(begin_ + document.size()),
          arena_(arena),
          memory_(memory),
          keys_(memory.keys),
          orders_(memory.orders),
          values_(std::move(memory.values)),
          members_(std::move(memory.members)),
          scratch_(std::move(memory.scratch)),
          blocks_(memory.index.blocks()) {}

    ~Pass() {
        memory_.values = std::move(values_);
        memory_.members = std::move(members_);
        memory_.scratch = std::move(scratch_);
    }

    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    // The root of the tree, a view into the arena.
    harness::Expected<Value, ParseError> read_document() {
        if (read_value(0)) {
            skip_white_space();
            if (at_ == end_) {
                return std::move(values_.top());
            }
            fail_at(ErrorCode::trailing_characters, at_);
        }
        return harness::unexpected(error());
    }

  private:
    // Each step returns false once it has recorded an error; the caller returns false at once.
    bool fail_at(ErrorCode code, const char* byte) {
        error_code_ = code;
        error_offset_ = static_cast<std::size_t>(byte - begin_) + 1;
        return false;
    }

    bool fail_at_end(ErrorCode code) {
        error_code_ = code;
        error_offset_ = static_cast<std::size_t>(end_ - begin_);
        return false;
    }

    // Line: 1 plus the line feeds among the first p bytes; column: the bytes after the last of
    // them (or p).
    ParseError error() const {
        const std::string_view before(begin_, error_offset_);
        const auto line =
            1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const auto last_feed = before.rfind('\n');
        const std::size_t column =
            last_feed == std::string_view::npos ? error_offset_ : error_offset_ - last_feed - 1;
        return ParseError(error_code_, line, column);
    }

    // The first byte from `at` on that the index marks as a text end; the end when there is
    // none. The index marks every byte past the end, up to a whole block past it.
    [[gnu::always_inline]] const char* next_text_end(const char* at) const {
        std::size_t offset = static_cast<std::size_t>(at - begin_);
        std::size_t block = offset / byte_index::block_size;
        std::uint64_t marks = blocks_[block] >> (offset % byte_index::block_size);
        while (marks == 0) {
            offset = ++block * byte_index::block_size;
            marks = blocks_[block];
        }
        offset += static_cast<std::size_t>(std::countr_zero(marks));
        return begin_ + std::min(offset, static_cast<std::size_t>(end_ - begin_));
    }

    // Runs of spaces, as in indentation, are skipped eight bytes at a time.
    void skip_white_space() {
        while (at_ != end_ && is_white_space(*at_)) {
            ++at_;
            while (end_ - at_ >= 8) {
                std::uint64_t word;
                std::memcpy(&word, at_, sizeof word);
                if (const std::uint64_t other = word ^ (ones * ' '); other != 0) {
                    at_ += first_marked_byte(other);
                    break;
                }
                at_ += 8;
            }
        }
    }

    // Reads one value and pushes it on the value stack. `depth` counts the lists and objects
    // around the value. Inlined into the readers of lists and objects, so that a scalar element
    // or member costs no call; only a nested list or object does.
    [[gnu::always_inline]] bool read_value(unsigned depth) {
        skip_white_space();
        if (at_ == end_) {
            return fail_at_end(ErrorCode::end_in_value);
        }
        switch (*at_) {
            case 'n':
                values_.push(Value());
                return read_word("null");
            case 't':
                values_.push(Value(true));
                return read_word("true");
            case 'f':
                values_.push(Value(false));
                return read_word("false");
            case '"': {
                std::string_view text;
                if (!read_text(text)) {
                    return false;
                }
                values_.push(keep_text(text));
                return true;
            }
            case '[':
                return read_list(depth);
            case '{':
                return read_object(depth);
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                return read_number();
            default:
                return fail_at(ErrorCode::not_a_value, at_);
        }
    }

    bool read_word(std::string_view word) {
        for (std::size_t i = 1; i < word.size(); ++i) {
            if (at_ + i == end_) {
                return fail_at_end(ErrorCode::end_in_value);
            }
            if (at_[i] != word[i]) {
                return fail_at(ErrorCode::bad_literal, at_ + i);
            }
        }
        at_ += word.size();
        return true;
    }

    // What follows an element or a member.
    enum class After { another, closing, error };

    // The step after an element or a member: white space, then either the closing bracket, which
    // is left for the caller to pass, or a comma, white space and anything but the closing
    // bracket, which the caller reads as the next element or member.
    After read_separator(const Brackets& brackets) {
        skip_white_space();
        if (at_ == end_) {
            fail_at_end(brackets.end_inside);
            return After::error;
        }
        if (*at_ == brackets.closing) {
            return After::closing;
        }
        if (*at_ != ',') {
            fail_at(brackets.bad_separator, at_);
            return After::error;
        }
        ++at_;
        skip_white_space();
        if (at_ == end_) {
            fail_at_end(ErrorCode::end_in_value);
            return After::error;
        }
        if (*at_ == brackets.closing) {
            fail_at(ErrorCode::trailing_comma, at_);
            return After::error;
        }
        return After::another;
    }

    // The elements gather on the value stack above `mark`; once the list is closed they move to
    // an array of their exact count in the arena.
    [[gnu::noinline]] bool read_list(unsigned depth) {
        if (depth == max_depth) {
            return fail_at(ErrorCode::too_deep, at_);
        }
        ++at_;
        const std::size_t mark = values_.size();
        skip_white_space();
        if (at_ == end_) {
            return fail_at_end(ErrorCode::end_in_list);
        }
        if (*at_ != ']') {
            for (;;) {
                if (!read_value(depth + 1)) {
                    return false;
                }
                const After after = read_separator(list_brackets);
                if (after == After::error) {
                    return false;
                }
                if (after == After::closing) {
                    break;
                }
            }
        }
        ++at_;
        const std::size_t count = values_.size() - mark;
        Value* elements = arena_.allocate_nodes<Value>(count);
        for (std::size_t i = 0; i < count; ++i) {
            new (elements + i) Value(Tree::view_of(*values_.at(mark + i)));
        }
        values_.drop_from(mark);
        values_.push(Tree::list(elements, count));
        return true;
    }

    // The members gather on the member stack above `mark`; once the object is closed they move
    // in key order to an array of their exact count in the arena.
    [[gnu::noinline]] bool read_object(unsigned depth) {
        if (depth == max_depth) {
            return fail_at(ErrorCode::too_deep, at_);
        }
        ++at_;
        const std::size_t mark = members_.size();
        skip_white_space();
        if (at_ == end_) {
            return fail_at_end(ErrorCode::end_in_object);
        }
        if (*at_ != '}') {
            for (;;) {
                if (*at_ != '"') {
                    return fail_at(ErrorCode::key_not_text, at_);
                }
                std::string_view text;
                if (!read_text(text)) {
                    return false;
                }
                const char* const key = keys_.keep(text);
                skip_white_space();
                if (at_ == end_) {
                    return fail_at_end(ErrorCode::end_in_object);
                }
                if (*at_ != ':') {
                    return fail_at(ErrorCode::missing_colon, at_);
                }
                ++at_;
                if (!read_value(depth + 1)) {
                    return false;
                }
                members_.push(Tree::member(key, std::move(values_.top())));
                values_.drop_from(values_.size() - 1);
                const After after = read_separator(object_brackets);
                if (after == After::error) {
                    return false;
                }
                if (after == After::closing) {
                    break;
                }
            }
        }
        ++at_;
        const std::span<const std::size_t> order =
            orders_.order_of(std::span<const Member>(members_.at(mark), members_.size() - mark));
        Member* members = arena_.allocate_nodes<Member>(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const Member& member = *members_.at(mark + order[i]);
            new (members + i)
                Member(Tree::member(Tree::stored_key_of(member), Tree::view_of(member.value())));
        }
        members_.drop_from(mark);
        values_.push(Tree::object(members, order.size()));
        return true;
    }

    // Moves past plain text bytes: with the index, to the next text end it marks (bytes above
    // 0x7F are plain there, the document being well-formed UTF-8); without it, past printable
    // ASCII bytes, eight at a time while eight are left.
    void skip_plain_text() {
        if constexpr (indexed) {
            at_ = next_text_end(at_);
            return;
        }
        while (end_ - at_ >= 8) {
            std::uint64_t word;
            std::memcpy(&word, at_, sizeof word);
            if (const std::uint64_t marks = marks_of_special_bytes(word); marks != 0) {
                if constexpr (std::endian::native == std::endian::little) {
                    at_ += first_marked_byte(marks);
                }
                break;
            }
            at_ += 8;
        }
        while (at_ != end_ && plain_text_bytes[static_cast<unsigned char>(*at_)]) {
            ++at_;
        }
    }

    // A text from its opening quote on, decoded: `out` views its bytes in the document when it
    // has no escapes, else in the scratch buffer, until the next text is read.
    bool read_text(std::string_view& out) {
        ++at_;
        const char* const start = at_;
        for (;;) {
            skip_plain_text();
            if (at_ == end_) {
                return fail_at_end(ErrorCode::end_in_string);
            }
            const auto byte = static_cast<unsigned char>(*at_);
            if (byte == '"') {
                out = std::string_view(start, static_cast<std::size_t>(at_ - start));
                ++at_;
                return true;
            }
            if (byte == '\\') {
                scratch_.assign(start, at_);
                return read_escaped_text(out);
            }
            if (byte < 0x20) {
                return fail_at(ErrorCode::control_character, at_);
            }
            if (!skip_utf8_sequence()) {
                return false;
            }
        }
    }

    // The rest of a text from its first escape on, with the bytes before it in the scratch buffer.
    bool read_escaped_text(std::string_view& out) {
        const char* run = at_;
        for (;;) {
            skip_plain_text();
            if (at_ == end_) {
                return fail_at_end(ErrorCode::end_in_string);
            }
            const auto byte = static_cast<unsigned char>(*at_);
            if (byte == '"') {
                scratch_.append(run, at_);
                out = scratch_;
                ++at_;
                return true;
            }
            if (byte == '\\') {
                scratch_.append(run, at_);
                if (!read_escape(scratch_)) {
                    return false;
                }
                run = at_;
            } else if (byte < 0x20) {
                return fail_at(ErrorCode::control_character, at_);
            } else if (!skip_utf8_sequence()) {
                return false;
            }
        }
    }

    // A text value with a copy of `text` in the arena.
    Value keep_text(std::string_view text) {
        if (text.empty()) {
            // The arena gives no storage for nothing, and copying from or to no storage is not
            // allowed even for zero bytes.
            return Tree::text(nullptr, 0);
        }
        char* kept = arena_.allocate_text(text.size());
        std::memcpy(kept, text.data(), text.size());
        return Tree::text(kept, text.size());
    }

    // A sequence beginning with a byte above 0x7F, which must be well-formed UTF-8. Well-formed
    // sequences of two bytes, and of three whose second byte may be any continuation byte, pass
    // inline; everything else goes through the full
    // decoder, which also places the error.
    bool skip_utf8_sequence() {
        const auto lead = static_cast<unsigned char>(*at_);
        const std::ptrdiff_t left = end_ - at_;
        if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && is_continuation(at_[1])) {
            at_ += 2;
            return true;
        }
        const bool any_second = (lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF;
        if (any_second && left >= 3 && is_continuation(at_[1]) && is_continuation(at_[2])) {
            at_ += 3;
            return true;
        }
        return skip_checked_utf8_sequence();
    }

    // The error lies at the byte that breaks the sequence: the lead byte itself when it can
    // begin none.
    bool skip_checked_utf8_sequence() {
        const harness::Utf8Step step =
            harness::decode_utf8(std::string_view(at_, static_cast<std::size_t>(end_ - at_)));
        if (step.well_formed) {
            at_ += step.length;
            return true;
        }
        const auto lead = static_cast<unsigned char>(*at_);
        if (lead < 0xC2 || lead > 0xF4) {
            return fail_at(ErrorCode::bad_utf8, at_);
        }
        const char* breaking = at_ + step.length;
        if (breaking == end_) {
            return fail_at_end(ErrorCode::end_in_string);
        }
        return fail_at(ErrorCode::bad_utf8, breaking);
    }

    bool read_escape(std::string& out) {
        ++at_;
        if (at_ == end_) {
            return fail_at_end(ErrorCode::end_in_string);
        }
        switch (*at_) {
            case '"':
            case '\\':
            case '/':
                out += *at_;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u':
                ++at_;
                return read_unicode_escape(out);
            default:
                return fail_at(ErrorCode::bad_escape, at_);
        }
        ++at_;
        return true;
    }

    // The four hex digits after "\u"; a leading surrogate must be followed at once by an escape
    // of a trailing one, and the pair stands for one character.
    bool read_unicode_escape(std::string& out) {
        char32_t unit = 0;
        if (!read_hex4(unit)) {
            return false;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return fail_at(ErrorCode::lone_surrogate, at_ - 1);
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            for (char expected : {'\\', 'u'}) {
                if (at_ == end_) {
                    return fail_at_end(ErrorCode::end_in_string);
                }
                if (*at_ != expected) {
                    return fail_at(ErrorCode::unfinished_surrogate_pair, at_);
                }
                ++at_;
            }
            char32_t trailing = 0;
            if (!read_hex4(trailing)) {
                return false;
            }
            if (trailing < 0xDC00 || trailing > 0xDFFF) {
                return fail_at(ErrorCode::lone_surrogate, at_ - 1);
            }
            unit = 0x10000 + ((unit - 0xD800) << 10) + (trailing - 0xDC00);
        }
        harness::append_utf8(out, unit);
        return true;
    }

    bool read_hex4(char32_t& value) {
        if (end_ - at_ < 4) {
            return fail_at_end(ErrorCode::end_in_string);
        }
        for (int i = 0; i < 4; ++i) {
            const int digit = hex_digit(at_[i]);
            if (digit < 0) {
                return fail_at(ErrorCode::bad_escape, at_ + i);
            }
            value = value * 16 + static_cast<char32_t>(digit);
        }
        at_ += 4;
        return true;
    }

    // A number literal as it is read: where the steps below are, and what they gather for making
    // its value. The steps, and the digit readers they call, are inlined into one piece, so that
    // these fields stay in registers as the locals of one function would.
    struct NumberLiteral {
        // The first byte, the sign if there is one.
        const char* start;
        // The next byte to read, and the document's end: the reader's own cursor is set from
        // this one once the literal is read.
        const char* at;
        const char* end;
        bool negative;
        const char* integer_digits = nullptr;
        // The integer part, while `fits` says that it fits in 64 bits.
        std::uint64_t magnitude = 0;
        bool fits = true;
        // All digits, up to 19 of them, as one integer, and the power of ten that scales it;
        // only while `short_literal` says that the literal has no more digits, and no more than
        // four exponent digits.
        std::uint64_t digits = 0;
        std::int64_t exponent = 0;
        bool short_literal = true;
        // Without a fraction or an exponent.
        bool integral = true;
    };

    // One or more digits, as after "." or an exponent mark.
    bool read_digits(NumberLiteral& literal) {
        if (literal.at == literal.end) {
            return fail_at_end(ErrorCode::bad_number);
        }
        if (!is_digit(*literal.at)) {
            return fail_at(ErrorCode::bad_number, literal.at);
        }
        while (literal.at != literal.end && is_digit(*literal.at)) {
            ++literal.at;
        }
        return true;
    }

    // Appends the digits from here on (none or more) to `digits`, eight at a time while eight
    // bytes are left; past 19 digits in all `digits` wraps around, and the caller no longer uses
    // it.
    [[gnu::always_inline]] void read_digit_run(NumberLiteral& literal, std::uint64_t& digits) {
        if constexpr (std::endian::native == std::endian::little) {
            while (literal.end - literal.at >= 8) {
                std::uint64_t word;
                std::memcpy(&word, literal.at, sizeof word);
                const int count = leading_digit_count(word);
                if (count == 0) {
                    return;
                }
                digits = digits * powers_of_ten[static_cast<std::size_t>(count)] +
                         value_of_leading_digits(word, count);
                literal.at += count;
                if (count < 8) {
                    return;
                }
            }
        }
        for (; literal.at != literal.end && is_digit(*literal.at); ++literal.at) {
            digits = digits * 10 + static_cast<std::uint64_t>(*literal.at - '0');
        }
    }

    // The digits after a point, one or more, appended to `digits` as `read_digit_run` does.
    [[gnu::always_inline]] bool read_fraction_digits(NumberLiteral& literal,
                                                     std::uint64_t& digits) {
        if (literal.at == literal.end) {
            return fail_at_end(ErrorCode::bad_number);
        }
        if (!is_digit(*literal.at)) {
            return fail_at(ErrorCode::bad_number, literal.at);
        }
        read_digit_run(literal, digits);
        return true;
    }

    // An integer literal is held as an unsigned or (when negative) signed 64-bit integer when
    // it fits; everything else, "-0" included, as the correctly rounded double. While checking
    // the literal, the reader gathers its digits for the exact conversion of short literals.
    [[gnu::always_inline]] bool read_number() {
        NumberLiteral literal{.start = at_, .at = at_, .end = end_, .negative = *at_ == '-'};
        if (literal.negative) {
            ++literal.at;
            if (literal.at == literal.end) {
                return fail_at_end(ErrorCode::bad_number);
            }
        }
        if (read_integer_part(literal) && read_fraction(literal) && read_exponent(literal) &&
            push_number(literal)) {
            at_ = literal.at;
            return true;
        }
        return false;
    }

    // "0", or a digit from 1 on and any digits after it, accumulated while they fit 64 bits.
    [[gnu::always_inline]] bool read_integer_part(NumberLiteral& literal) {
        literal.integer_digits = literal.at;
        if (*literal.at == '0') {
            ++literal.at;
            if (literal.at != literal.end && is_digit(*literal.at)) {
                return fail_at(ErrorCode::bad_number, literal.at);
            }
        } else if (is_digit(*literal.at)) {
            // Integer parts are mostly short: up to three digits are read one by one, which is
            // quicker than a word's arithmetic.
            literal.magnitude = static_cast<std::uint64_t>(*literal.at++ - '0');
            for (int more = 0; more < 2 && literal.at != literal.end && is_digit(*literal.at);
                 ++more) {
                literal.magnitude =
                    literal.magnitude * 10 + static_cast<std::uint64_t>(*literal.at++ - '0');
            }
            read_digit_run(literal, literal.magnitude);
            // Up to 19 digits always fit in 64 bits; a longer integer part is taken again, digit
            // by digit, to find whether it fits.
            if (literal.at - literal.integer_digits > max_short_digits) {
                constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
                literal.magnitude = 0;
                for (const char* d = literal.integer_digits; d != literal.at; ++d) {
                    const auto digit = static_cast<std::uint64_t>(*d - '0');
                    literal.fits = literal.fits && literal.magnitude <= (max - digit) / 10;
                    literal.magnitude = literal.magnitude * 10 + digit;
                }
            }
        } else {
            return fail_at(ErrorCode::bad_number, literal.at);
        }
        literal.digits = literal.magnitude;
        literal.short_literal = literal.at - literal.integer_digits <= max_short_digits;
        return true;
    }

    // A point and one or more digits, if the literal goes on with a point; the digits join
    // those of the integer part, and each lowers the power of ten by one.
    [[gnu::always_inline]] bool read_fraction(NumberLiteral& literal) {
        if (literal.at == literal.end || *literal.at != '.') {
            return true;
        }
        literal.integral = false;
        ++literal.at;
        const char* const fraction = literal.at;
        if (!read_fraction_digits(literal, literal.digits)) {
            return false;
        }
        literal.short_literal =
            literal.short_literal && literal.at - literal.integer_digits <= max_short_digits + 1;
        if (literal.short_literal) {
            literal.exponent = fraction - literal.at;
        }
        return true;
    }

    // An exponent mark, a sign or none and one or more digits, if the literal goes on with an
    // exponent mark; up to four digits are added to the power of ten.
    [[gnu::always_inline]] bool read_exponent(NumberLiteral& literal) {
        if (literal.at == literal.end || (*literal.at != 'e' && *literal.at != 'E')) {
            return true;
        }
        literal.integral = false;
        ++literal.at;
        const bool negative = literal.at != literal.end && *literal.at == '-';
        if (literal.at != literal.end && (*literal.at == '+' || *literal.at == '-')) {
            ++literal.at;
        }
        const char* const exponent_digits = literal.at;
        if (!read_digits(literal)) {
            return false;
        }
        literal.short_literal = literal.short_literal && literal.at - exponent_digits <= 4;
        if (literal.short_literal) {
            std::int64_t scale = 0;
            for (const char* d = exponent_digits; d != literal.at; ++d) {
                scale = scale * 10 + (*d - '0');
            }
            literal.exponent += negative ? -scale : scale;
        }
        return true;
    }

    // Pushes the value of the literal read: an integer when it is one and fits, else the
    // correctly rounded double, from its gathered digits where one of the fast conversions
    // decides it and from its text otherwise.
    [[gnu::always_inline]] bool push_number(const NumberLiteral& literal) {
        if (literal.integral && literal.fits) {
            if (!literal.negative) {
                values_.push(Tree::unsigned_integer(literal.magnitude));
                return true;
            }
            if (literal.magnitude != 0 && literal.magnitude <= std::uint64_t{1} << 63) {
                values_.push(
                    Tree::signed_integer(static_cast<std::int64_t>(0 - literal.magnitude)));
                return true;
            }
        }
        if (literal.short_literal) {
            std::optional<double> quick = exact_double(literal.digits, literal.exponent);
            if (!quick) {
                quick = approximated_double(literal.digits, literal.exponent);
            }
            if (quick) {
                const double value = literal.negative ? -*quick : *quick;
                values_.push_made([value] { return Tree::floating(value); });
                return true;
            }
        }
        const std::optional<double> value = to_double(
            std::string_view(literal.start, static_cast<std::size_t>(literal.at - literal.start)));
        if (!value) {
            return fail_at(ErrorCode::number_out_of_range, literal.at - 1);
        }
        values_.push(Tree::floating(*value));
        return true;
    }

    const char* const begin_;
    const char* at_;
    const char* const end_;
    Arena& arena_;
    ReadingMemory& memory_;
    StoredKeys& keys_;
    MemberOrders& orders_;
    ViewStack<Value> values_;
    ViewStack<Member> members_;
    std::string scratch_;
    // The byte index's marks, for an indexed pass.
    const BlockMarks* const blocks_;
    ErrorCode error_code_ = ErrorCode::end_in_value;
    std::size_t error_offset_ = 0;
};

// Reads `document` into `arena`: a document that is well-formed UTF-8 with its byte index, any
// other byte by byte, which places its error (it has one, inside a text or out) exactly.
harness::Expected<Value, ParseError> read_into(std::string_view document, Arena& arena,
                                               ReadingMemory& memory) {
    if (memory.index.mark(document)) {
        return Pass<true>(document, arena, memory).read_document();
    }
    return Pass<false>(document, arena, memory).read_document();
}

}  // namespace

harness::Expected<Value, ParseError> parse(std::string_view document) {
    auto owned = std::make_unique<Document>(chunk_size_for(document.size()));
    ReadingMemory memory(owned->arena);
    auto root = read_into(document, owned->arena, memory);
    if (!root) {
        return harness::unexpected(root.error());
    }
    owned->root = std::move(root).value();
    return Tree::owner(std::move(owned));
}

// The memory of a `Reader`: the arena of the tree read last, with its root, and the rest of what
// reading works with.
struct ReaderMemory {
    Arena arena{reader_chunk_size};
    ReadingMemory reading{arena};
    Value root;
};

Reader::Reader() : memory_(std::make_unique<ReaderMemory>()) {}
Reader::~Reader() = default;
Reader::Reader(Reader&& other) noexcept = default;
Reader& Reader::operator=(Reader&& other) noexcept = default;

harness::Expected<const Value*, ParseError> Reader::read(std::string_view document) {
    if (!memory_) {
        memory_ = std::make_unique<ReaderMemory>();
    }
    memory_->root = Value();
    memory_->arena.empty();
    memory_->reading.forget();
    auto root = read_into(document, memory_->arena, memory_->reading);
    if (!root) {
        return harness::unexpected(root.error());
    }
    memory_->root = std::move(root).value();
    return &memory_->root;
}

}  // namespace json
