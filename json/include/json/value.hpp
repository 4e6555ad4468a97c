// The JSON value model: null, boolean, number, text, list and object, with lookups that never
// fail: a missing member or element yields a null value, so lookups chain.
//
//     const json::Value& path = doc["requirements"][0]["stages"]["impl"]["evidence"][0]["path"];
//     harness::expect_eq(path, "CMakeLists.txt");
//
// A value is 16 bytes. A value that the reader or a constructor hands out owns its whole tree,
// which lives in one arena; the texts, elements and members inside it are read-only views into
// that arena, valid while the owning value lives. Copying a value copies its tree.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "json/number.hpp"

namespace json {

class Value;
class Member;

// Elements for building a list value by hand.
using List = std::vector<Value>;
// Members for building an object value by hand: key and value, in any order.
using Members = std::vector<std::pair<std::string_view, Value>>;

// The members of an object, ordered by the bytes of their keys, one member per key.
class Object {
  public:
    Object() = default;
    explicit Object(std::span<const Member> members) : members_(members) {}

    // The value of the member with exactly this key, or nullptr.
    const Value* find(std::string_view key) const;
    std::span<const Member> members() const { return members_; }

  private:
    std::span<const Member> members_;
};

class Value {
  public:
    enum class Kind { null, bool_, number, text, list, object };

    Value() = default;
    template <std::same_as<bool> B>
    explicit Value(B flag) : word_(static_cast<std::uint64_t>(flag ? Tag::true_ : Tag::false_)) {}
    explicit Value(Number number);
    explicit Value(std::string_view text);
    explicit Value(std::span<const Value> elements);
    // Sorts the members by key; of members with equal keys the last one stays.
    explicit Value(Members members);

    Value(const Value& other);
    Value(Value&& other) noexcept : payload_(other.payload_), word_(other.word_) {
        other.word_ = 0;
    }
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value() {
        if (tag() == Tag::owner) {
            release();
        }
    }

    Kind kind() const;
    bool is_null() const { return kind() == Kind::null; }

    // Key lookup: the member's value if this is an object with that key, else null.
    const Value& operator[](std::string_view key) const;
    // Index lookup: the element if this is a list longer than `index`, else null.
    const Value& operator[](std::size_t index) const;

    std::optional<bool> as_bool() const;
    std::optional<Number> as_number() const;
    std::optional<std::string_view> as_text() const;
    std::optional<std::span<const Value>> as_list() const;
    std::optional<Object> as_object() const;

    // Equals text: true exactly when the value is a text with the same bytes.
    friend bool operator==(const Value& value, std::string_view text) {
        return value.as_text() == text;
    }

  private:
    friend class Tree;

    // What the 16 bytes hold. An owning value holds its tree's document; every value inside a
    // tree, and every value without texts, elements or members, holds its contents directly.
    enum class Tag : std::uint8_t {
        null,
        false_,
        true_,
        unsigned_,
        signed_,
        floating,
        text,
        list,
        object,
        owner
    };
    union Payload {
        std::uint64_t unsigned_integer;
        std::int64_t signed_integer;
        double floating;
        const char* text;
        const Value* elements;
        const Member* members;
        struct Document* document;
    };

    Value(Tag tag, Payload payload, std::size_t size = 0)
        : payload_(payload), word_(static_cast<std::uint64_t>(tag) | std::uint64_t{size} << 8) {}

    Tag tag() const { return static_cast<Tag>(word_ & 0xFF); }
    std::size_t size() const { return static_cast<std::size_t>(word_ >> 8); }
    // The value itself, or the root of the tree it owns.
    const Value& contents() const;
    void release();

    Payload payload_{.unsigned_integer = 0};
    // The tag in the low byte; above it the length of a text or the count of elements or members.
    std::uint64_t word_ = 0;
};

// A member of an object in a tree, 24 bytes: the key is a pointer to its bytes in the tree's
// arena, where its length sits just before them (one byte, or eight after a 0xFF mark for keys
// of 255 bytes and more). Equal keys of one document mostly share their bytes.
class Member {
  public:
    std::string_view key() const { return stored_key(key_); }
    const Value& value() const { return value_; }

  private:
    friend class Tree;

    static constexpr unsigned char long_key_mark = 0xFF;

    static std::string_view stored_key(const char* key) {
        const auto length = static_cast<unsigned char>(key[-1]);
        if (length != long_key_mark) {
            return {key, length};
        }
        std::size_t long_length;
        std::memcpy(&long_length, key - 1 - sizeof long_length, sizeof long_length);
        return {key, long_length};
    }

    Member(const char* key, Value value) : key_(key), value_(std::move(value)) {}

    const char* key_;
    Value value_;
};

// JSON rendering: Null, Bool(true), Number(1.5), String("text"), Array [...],
// Object {"key": ...}, nested values alike, on one line.
void render_debug(std::string& out, const Value& value);

}  // namespace json
