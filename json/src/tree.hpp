// Inside the value model: the document that owns a tree, and the makers of the values in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "arena.hpp"
#include "json/value.hpp"

namespace json {

// The owner of one value tree: the arena that holds everything in it, and its root.
struct Document {
    explicit Document(std::size_t chunk_size) : arena(chunk_size) {}

    Arena arena;
    Value root;
};

class Tree {
  public:
    static Value unsigned_integer(std::uint64_t value) {
        return Value(Value::Tag::unsigned_, {.unsigned_integer = value});
    }
    static Value signed_integer(std::int64_t value) {
        return Value(Value::Tag::signed_, {.signed_integer = value});
    }
    static Value floating(double value) { return Value(Value::Tag::floating, {.floating = value}); }
    // Views into an arena.
    static Value text(const char* bytes, std::size_t length) {
        return Value(Value::Tag::text, {.text = bytes}, length);
    }
    static Value list(const Value* elements, std::size_t count) {
        return Value(Value::Tag::list, {.elements = elements}, count);
    }
    static Value object(const Member* members, std::size_t count) {
        return Value(Value::Tag::object, {.members = members}, count);
    }
    // A copy of `value`, a value inside a tree, which owns nothing: its bits.
    static Value view_of(const Value& value) {
        Value copy;
        copy.payload_ = value.payload_;
        copy.word_ = value.word_;
        return copy;
    }
    // `key`: bytes that `stored_key` placed in an arena.
    static Member member(const char* key, Value value) { return Member(key, std::move(value)); }
    // The bytes of a key in `arena`, preceded by their length as `Member::key` reads it.
    static const char* stored_key(Arena& arena, std::string_view key);
    // The key that `stored_key` placed at `key`.
    static std::string_view key_at(const char* key) { return Member::stored_key(key); }
    // Where `member`'s key is stored: members of one document with equal stored keys have
    // equal keys.
    static const char* stored_key_of(const Member& member) { return member.key_; }

    // The value that owns `document`, which it shows as its root.
    static Value owner(std::unique_ptr<Document> document) {
        return Value(Value::Tag::owner, {.document = document.release()});
    }

    // A copy of a value and everything inside it, made in `arena`.
    static Value copy(Arena& arena, const Value& value);
    // A value that owns a copy of `value`: a tree of its own unless it holds a scalar.
    static Value owning_copy(const Value& value);
};

}  // namespace json
