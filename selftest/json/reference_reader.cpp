// Today's reader and value model as they were before the arena-based reader, kept unchanged as
// the reference that the differential test compares the reader with. Test code only.
#include "reference_reader.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

#include "json/reader.hpp"
#include "support/render.hpp"
#include "support/utf8.hpp"

namespace json_reference {

namespace {

// std::string compares its chars as unsigned bytes, so a key starting with a byte above 0x7F sorts
// after every ASCII key.
bool key_less(const Member& a, const Member& b) {
    return a.key < b.key;
}

}  // namespace

Object::Object(std::vector<Member> members) : members_(std::move(members)) {
    // True for equal keys as well as for a descending pair, so the early return below is taken
    // just for members that are already sorted and free of duplicates. Lists of no or one member
    // leave there too, which keeps std::next(members_.begin()) valid further down.
    const auto out_of_order = [](const Member& a, const Member& b) { return !(a.key < b.key); };
    if (std::adjacent_find(members_.begin(), members_.end(), out_of_order) == members_.end()) {
        return;
    }
    // Objects are mostly small: an insertion sort is stable and needs no buffer.
    if (members_.size() <= 16) {
        for (auto at = std::next(members_.begin()); at < members_.end(); ++at) {
            // upper_bound lands behind members with an equal key, so equal keys keep their
            // document order. With keys b, a, b the a is rotated to the front, and the second b
            // then stays behind the first.
            auto into = std::upper_bound(members_.begin(), at, *at, key_less);
            std::rotate(into, at, std::next(at));
        }
    } else {
        std::stable_sort(members_.begin(), members_.end(), key_less);
    }
    // Of a run of equal keys keep the last member, which the stable sort left at the run's end.
    auto kept = members_.begin();
    for (auto at = members_.begin(); at != members_.end(); ++at) {
        // For a, a, b the first a is skipped, the second moves to slot 0 and b to slot 1, and the
        // erase drops the last slot. The key looked at ahead is still intact, because members are
        // moved from only once `at` has reached them.
        if (std::next(at) != members_.end() && std::next(at)->key == at->key) {
            continue;
        }
        // Until the first duplicate, `kept` and `at` are the same member, and moving a string onto
        // itself would leave its content unspecified.
        if (kept != at) {
            *kept = std::move(*at);
        }
        ++kept;
    }
    members_.erase(kept, members_.end());
}

// The special members are defaulted here and not in the class, where Member is still an incomplete
// type that a vector could neither copy nor destroy.
Object::Object() = default;
Object::Object(const Object&) = default;
Object::Object(Object&&) noexcept = default;
Object& Object::operator=(const Object&) = default;
Object& Object::operator=(Object&&) noexcept = default;
Object::~Object() = default;

// Appends to `out` without clearing it, which lets lists and objects recurse into the same string.
// A list of true and null gives "Array [Bool(true), Null]".
void render_debug(std::string& out, const Value& value) {
    std::visit(
        [&out](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, Null>) {
                out += "Null";
            } else if constexpr (std::is_same_v<Held, bool>) {
                out += held ? "Bool(true)" : "Bool(false)";
            } else if constexpr (std::is_same_v<Held, json::Number>) {
                out += "Number(";
                render_display(out, held);
                out += ')';
            } else if constexpr (std::is_same_v<Held, std::string>) {
                out += "String(";
                harness::render_debug(out, std::string_view(held));
                out += ')';
            } else if constexpr (std::is_same_v<Held, List>) {
                out += "Array [";
                for (std::size_t i = 0; i < held.size(); ++i) {
                    out += i == 0 ? "" : ", ";
                    render_debug(out, held[i]);
                }
                out += ']';
            } else {
                // The remaining alternative is Object. Its members come out in key order, not in
                // the order the document had them.
                out += "Object {";
                for (std::size_t i = 0; i < held.members().size(); ++i) {
                    out += i == 0 ? "" : ", ";
                    harness::render_debug(out, std::string_view(held.members()[i].key));
                    out += ": ";
                    render_debug(out, held.members()[i].value);
                }
                out += '}';
            }
        },
        value.data());
}

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Returns -1 for anything but a hex digit, which read_hex4 relies on to find the bad byte. Both
// cases count: 'b' and 'B' give 11.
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
    // Starts out all false, so control bytes and everything from 0x80 up stop the fast loop in
    // read_text and get their own check. The loop here runs through 0x7F, so that byte passes as
    // plain too.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) {
        plain[c] = c != '"' && c != '\\';
    }
    return plain;
}();

// Whether the magnitude of a well-formed number literal is at least 1, from its digits and
// exponent alone. Only used for literals whose value does not fit a double, whose decimal
// exponent is then beyond ±300, so a rough, saturating count is exact enough.
bool magnitude_at_least_one(const char* at, const char* end) {
    constexpr std::int64_t saturation = std::int64_t{1} << 40;
    if (*at == '-') {
        ++at;
    }
    // The power of ten that puts the decimal point just before the first nonzero digit: 2 for
    // "12", 0 for "0.5", -2 for "0.001".
    std::int64_t position = 0;
    if (*at == '0') {
        ++at;
        if (at != end && *at == '.') {
            ++at;
            while (at != end && *at == '0') {
                --position;
                ++at;
            }
        }
    } else {
        while (at != end && is_digit(*at)) {
            ++position;
            ++at;
        }
    }
    at = std::find_if(at, end, [](char c) { return c == 'e' || c == 'E'; });
    std::int64_t exponent = 0;
    if (at != end) {
        ++at;
        // Reading a byte after the exponent mark needs no end check, since read_number has already
        // required at least one digit there.
        const bool negative = *at == '-';
        if (*at == '-' || *at == '+') {
            ++at;
        }
        for (; at != end; ++at) {
            // The cap keeps the next multiplication by ten far inside 64 bits, however many digits
            // the exponent has.
            exponent = std::min(exponent * 10 + (*at - '0'), saturation);
        }
        exponent = negative ? -exponent : exponent;
    }
    // The value is 0.d… times ten to this sum, so it reaches 1 exactly when the sum is positive.
    // "1e400" gives 1 + 400 and is true; "0.001e-400" gives -2 - 400 and is false.
    return position + exponent > 0;
}

// A recursive descent over the document in one pass, with at_ as the shared cursor. A step that
// succeeds leaves at_ just past what it read; the first failure ends the whole read. It keeps
// pointers into the document, which must outlive it.
class Reader {
  public:
    explicit Reader(std::string_view document)
        : begin_(document.data()), at_(begin_), end_(begin_ + document.size()) {}

    harness::Expected<Value, json::ParseError> read_document() {
        Value value;
        if (read_value(value, 0)) {
            skip_white_space();
            if (at_ == end_) {
                return value;
            }
            fail_at(json::ErrorCode::trailing_characters, at_);
        }
        return harness::unexpected(error());
    }

  private:
    // Each step returns false once it has recorded an error; the caller returns false at once.
    bool fail_at(json::ErrorCode code, const char* byte) {
        error_code_ = code;
        // The offset counts the offending byte itself, so that a fault at the very first byte is
        // reported as column 1. In "[1 2]" the 2 has index 3 and gives offset 4.
        error_offset_ = static_cast<std::size_t>(byte - begin_) + 1;
        return false;
    }

    bool fail_at_end(json::ErrorCode code) {
        error_code_ = code;
        error_offset_ = static_cast<std::size_t>(end_ - begin_);
        return false;
    }

    // Line: 1 plus the line feeds among the first p bytes; column: the bytes after the last of
    // them (or p).
    json::ParseError error() const {
        const std::string_view before(begin_, error_offset_);
        const auto line =
            1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const auto last_feed = before.rfind('\n');
        const std::size_t column =
            last_feed == std::string_view::npos ? error_offset_ : error_offset_ - last_feed - 1;
        return json::ParseError(error_code_, line, column);
    }

    void skip_white_space() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) {
            ++at_;
        }
    }

    // `depth` counts the lists and objects around the value.
    bool read_value(Value& out, unsigned depth) {
        skip_white_space();
        if (at_ == end_) {
            return fail_at_end(json::ErrorCode::end_in_value);
        }
        switch (*at_) {
            case 'n':
                // `out` is left alone because each caller passes a fresh Value, whose first
                // alternative is Null.
                return read_word("null");
            case 't':
                // Set before the word has been checked; if read_word fails, the value is discarded
                // along with the whole document.
                out = Value(true);
                return read_word("true");
            case 'f':
                out = Value(false);
                return read_word("false");
            case '"': {
                std::string text;
                if (!read_text(text)) {
                    return false;
                }
                out = Value(std::move(text));
                return true;
            }
            case '[':
                return read_list(out, depth);
            case '{':
                return read_object(out, depth);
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
                return read_number(out);
            default:
                return fail_at(json::ErrorCode::not_a_value, at_);
        }
    }

    bool read_word(std::string_view word) {
        // Starts at 1 because read_value has matched the first letter. "nul" fails as an end in a
        // value, "nulx" as a bad literal at the x. What follows the word is left to the caller, so
        // "nullx" fails there as trailing characters.
        for (std::size_t i = 1; i < word.size(); ++i) {
            if (at_ + i == end_) {
                return fail_at_end(json::ErrorCode::end_in_value);
            }
            if (at_[i] != word[i]) {
                return fail_at(json::ErrorCode::bad_literal, at_ + i);
            }
        }
        at_ += word.size();
        return true;
    }

    bool read_list(Value& out, unsigned depth) {
        // The outermost list has depth 0, so max_depth nested levels are accepted and the next
        // opening bracket is refused. This bounds the recursion, and with it the stack.
        if (depth == json::max_depth) {
            return fail_at(json::ErrorCode::too_deep, at_);
        }
        ++at_;
        List elements;
        skip_white_space();
        if (at_ == end_) {
            return fail_at_end(json::ErrorCode::end_in_list);
        }
        if (*at_ != ']') {
            for (;;) {
                // The reference into `elements` stays valid during the recursion, since nested
                // lists fill vectors of their own.
                if (!read_value(elements.emplace_back(), depth + 1)) {
                    return false;
                }
                skip_white_space();
                if (at_ == end_) {
                    return fail_at_end(json::ErrorCode::end_in_list);
                }
                if (*at_ == ']') {
                    break;
                }
                if (*at_ != ',') {
                    return fail_at(json::ErrorCode::bad_list_separator, at_);
                }
                ++at_;
                // Looking past the comma here separates two faults that read_value would not tell
                // apart from others: "[1," ends where a value was due, and "[1,]" is a trailing
                // comma reported at the bracket.
                skip_white_space();
                if (at_ == end_) {
                    return fail_at_end(json::ErrorCode::end_in_value);
                }
                if (*at_ == ']') {
                    return fail_at(json::ErrorCode::trailing_comma, at_);
                }
            }
        }
        ++at_;
        out = Value(std::move(elements));
        return true;
    }

    bool read_object(Value& out, unsigned depth) {
        if (depth == json::max_depth) {
            return fail_at(json::ErrorCode::too_deep, at_);
        }
        ++at_;
        std::vector<Member> members;
        skip_white_space();
        if (at_ == end_) {
            return fail_at_end(json::ErrorCode::end_in_object);
        }
        if (*at_ != '}') {
            for (;;) {
                // On both ways into this check at_ has been compared with end_ and with '}', so
                // reading the byte is valid.
                if (*at_ != '"') {
                    return fail_at(json::ErrorCode::key_not_text, at_);
                }
                // Nothing is added to `members` until this member is complete, so the reference
                // holds while its value is read.
                Member& member = members.emplace_back();
                if (!read_text(member.key)) {
                    return false;
                }
                skip_white_space();
                if (at_ == end_) {
                    return fail_at_end(json::ErrorCode::end_in_object);
                }
                if (*at_ != ':') {
                    return fail_at(json::ErrorCode::missing_colon, at_);
                }
                ++at_;
                if (!read_value(member.value, depth + 1)) {
                    return false;
                }
                skip_white_space();
                if (at_ == end_) {
                    return fail_at_end(json::ErrorCode::end_in_object);
                }
                if (*at_ == '}') {
                    break;
                }
                if (*at_ != ',') {
                    return fail_at(json::ErrorCode::bad_object_separator, at_);
                }
                ++at_;
                skip_white_space();
                if (at_ == end_) {
                    return fail_at_end(json::ErrorCode::end_in_value);
                }
                if (*at_ == '}') {
                    return fail_at(json::ErrorCode::trailing_comma, at_);
                }
            }
        }
        ++at_;
        out = Value(Object(std::move(members)));
        return true;
    }

    // A text from its opening quote on, decoded into `out`.
    bool read_text(std::string& out) {
        ++at_;
        // Start of the bytes not yet copied. Plain bytes and whole UTF-8 sequences are appended as
        // one run when an escape or the closing quote ends it, so an escape must flush the run
        // first and restart it afterwards.
        const char* run = at_;
        for (;;) {
            while (at_ != end_ && plain_text_bytes[static_cast<unsigned char>(*at_)]) {
                ++at_;
            }
            if (at_ == end_) {
                return fail_at_end(json::ErrorCode::end_in_string);
            }
            const auto byte = static_cast<unsigned char>(*at_);
            if (byte == '"') {
                out.append(run, at_);
                ++at_;
                return true;
            }
            if (byte == '\\') {
                out.append(run, at_);
                if (!read_escape(out)) {
                    return false;
                }
                run = at_;
            } else if (byte < 0x20) {
                return fail_at(json::ErrorCode::control_character, at_);
            } else if (!skip_utf8_sequence()) {
                return false;
            }
        }
    }

    // A sequence beginning with a byte above 0x7F, which must be well-formed UTF-8. The error
    // lies at the byte that breaks the sequence: the lead byte itself when it can begin none.
    bool skip_utf8_sequence() {
        const harness::Utf8Step step =
            harness::decode_utf8(std::string_view(at_, static_cast<std::size_t>(end_ - at_)));
        if (step.well_formed) {
            at_ += step.length;
            return true;
        }
        const auto lead = static_cast<unsigned char>(*at_);
        // Continuation bytes, 0xC0, 0xC1 and anything above 0xF4 cannot begin a sequence, so the
        // fault is the lead byte itself.
        if (lead < 0xC2 || lead > 0xF4) {
            return fail_at(json::ErrorCode::bad_utf8, at_);
        }
        // If the sequence breaks off exactly at the end of the document, the text is treated as
        // cut short and not as badly encoded.
        const char* breaking = at_ + step.length;
        if (breaking == end_) {
            return fail_at_end(json::ErrorCode::end_in_string);
        }
        return fail_at(json::ErrorCode::bad_utf8, breaking);
    }

    bool read_escape(std::string& out) {
        ++at_;
        if (at_ == end_) {
            return fail_at_end(json::ErrorCode::end_in_string);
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
                // Returns directly, because the digits have been consumed by then and the shared
                // step below would skip one byte too many.
                return read_unicode_escape(out);
            default:
                return fail_at(json::ErrorCode::bad_escape, at_);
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
            // at_ already stands behind the digits, so the error is placed on the last of the
            // four.
            return fail_at(json::ErrorCode::lone_surrogate, at_ - 1);
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            for (char expected : {'\\', 'u'}) {
                if (at_ == end_) {
                    return fail_at_end(json::ErrorCode::end_in_string);
                }
                if (*at_ != expected) {
                    return fail_at(json::ErrorCode::unfinished_surrogate_pair, at_);
                }
                ++at_;
            }
            char32_t trailing = 0;
            if (!read_hex4(trailing)) {
                return false;
            }
            if (trailing < 0xDC00 || trailing > 0xDFFF) {
                return fail_at(json::ErrorCode::lone_surrogate, at_ - 1);
            }
            // Each half carries ten bits. For D83D and DE00: 0x3D << 10 is 0xF400, plus 0x200 and
            // 0x10000 gives 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (trailing - 0xDC00);
        }
        harness::append_utf8(out, unit);
        return true;
    }

    bool read_hex4(char32_t& value) {
        // Comes before any look at the digits, so with fewer than four bytes left even a non-hex
        // byte among them is reported as the end of the string.
        if (end_ - at_ < 4) {
            return fail_at_end(json::ErrorCode::end_in_string);
        }
        for (int i = 0; i < 4; ++i) {
            const int digit = hex_digit(at_[i]);
            if (digit < 0) {
                return fail_at(json::ErrorCode::bad_escape, at_ + i);
            }
            // Shifts the digits into `value`, which the caller must have set to zero.
            value = value * 16 + static_cast<char32_t>(digit);
        }
        at_ += 4;
        return true;
    }

    // One or more digits, as after "." or an exponent mark.
    bool read_digits() {
        if (at_ == end_) {
            return fail_at_end(json::ErrorCode::bad_number);
        }
        if (!is_digit(*at_)) {
            return fail_at(json::ErrorCode::bad_number, at_);
        }
        while (at_ != end_ && is_digit(*at_)) {
            ++at_;
        }
        return true;
    }

    // An integer literal is held as an unsigned or (when negative) signed 64-bit integer when
    // it fits; everything else, "-0" included, as the correctly rounded double.
    bool read_number(Value& out) {
        const char* start = at_;
        const bool negative = *at_ == '-';
        if (negative) {
            ++at_;
            if (at_ == end_) {
                return fail_at_end(json::ErrorCode::bad_number);
            }
        }
        std::uint64_t magnitude = 0;
        bool fits = true;
        if (*at_ == '0') {
            ++at_;
            // A leading zero must stand alone: "01" fails at the 1, while "0.1" and "0e1" go on.
            if (at_ != end_ && is_digit(*at_)) {
                return fail_at(json::ErrorCode::bad_number, at_);
            }
        } else if (is_digit(*at_)) {
            constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
            for (; at_ != end_ && is_digit(*at_); ++at_) {
                const auto digit = static_cast<std::uint64_t>(*at_ - '0');
                // Holds exactly when magnitude * 10 + digit does not exceed the maximum.
                // 1844674407370955161 may take a final 5 but not a 6. Once false it stays false,
                // and the wrapped magnitude is then not used.
                fits = fits && magnitude <= (max - digit) / 10;
                magnitude = magnitude * 10 + digit;
            }
        } else {
            return fail_at(json::ErrorCode::bad_number, at_);
        }
        bool integral = true;
        if (at_ != end_ && *at_ == '.') {
            integral = false;
            ++at_;
            if (!read_digits()) {
                return false;
            }
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            integral = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) {
                ++at_;
            }
            if (!read_digits()) {
                return false;
            }
        }
        if (integral && fits) {
            if (!negative) {
                out = Value(json::Number::unsigned_integer(magnitude));
                return true;
            }
            // Zero is left out so that "-0" falls through to the double, which can keep the sign.
            // The bound lets -9223372036854775808 through, whose magnitude is one more than the
            // largest positive signed value.
            if (magnitude != 0 && magnitude <= std::uint64_t{1} << 63) {
                // Negating while still unsigned avoids the signed overflow that negating 2^63
                // would be.
                out = Value(json::Number::signed_integer(static_cast<std::int64_t>(0 - magnitude)));
                return true;
            }
        }
        double value = 0;
        // from_chars leaves `value` untouched when out of range and reports too large and too
        // small alike, so the literal itself has to decide. "1e400" is an error at its last byte;
        // "-1e-400" becomes -0.0.
        if (std::from_chars(start, at_, value).ec == std::errc::result_out_of_range) {
            if (magnitude_at_least_one(start, at_)) {
                return fail_at(json::ErrorCode::number_out_of_range, at_ - 1);
            }
            value = negative ? -0.0 : 0.0;
        }
        out = Value(json::Number::floating(value));
        return true;
    }

    // The declaration order matters: at_ and end_ are initialised from begin_.
    const char* const begin_;
    const char* at_;
    const char* const end_;
    // Both fields are set together by whichever step fails, before error() reads them, so these
    // initial values do not reach a caller.
    json::ErrorCode error_code_ = json::ErrorCode::end_in_value;
    std::size_t error_offset_ = 0;
};

}  // namespace

// Texts are copied into the result while reading, so they do not depend on `document` afterwards.
harness::Expected<Value, json::ParseError> parse(std::string_view document) {
    return Reader(document).read_document();
}

}  // namespace json_reference
