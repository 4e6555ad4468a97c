// The JSON value model: null, boolean, number, text, list and object, with lookups that never
// fail: a missing member or element yields a null value, so lookups chain.
//
//     const json::Value& path = doc["requirements"][0]["stages"]["impl"]["evidence"][0]["path"];
//     harness::expect_eq(path, "CMakeLists.txt");
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/number.hpp"

namespace json {

class Value;
struct Member;

using List = std::vector<Value>;

// Members ordered by the bytes of their keys, one member per key.
class Object {
  public:
    Object();
    // Sorts the members by key; of members with equal keys the last one stays.
    explicit Object(std::vector<Member> members);
    // Defined where `Member` is complete, so that the header compiles with it declared only.
    Object(const Object&);
    Object(Object&&) noexcept;
    Object& operator=(const Object&);
    Object& operator=(Object&&) noexcept;
    ~Object();

    // The value of the member with exactly this key, or nullptr.
    const Value* find(std::string_view key) const;
    std::span<const Member> members() const;

  private:
    std::vector<Member> members_;
};

struct Null {};

class Value {
  public:
    enum class Kind { Null, Bool, Number, Text, List, Object };

    Value() = default;
    template <std::same_as<bool> B>
    explicit Value(B flag) : data_(flag) {}
    explicit Value(Number number) : data_(number) {}
    explicit Value(std::string text) : data_(std::move(text)) {}
    explicit Value(List list) : data_(std::move(list)) {}
    explicit Value(Object object) : data_(std::move(object)) {}

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool is_null() const { return kind() == Kind::Null; }

    // Key lookup: the member's value if this is an object with that key, else null.
    const Value& operator[](std::string_view key) const;
    // Index lookup: the element if this is a list longer than `index`, else null.
    const Value& operator[](std::size_t index) const;

    std::optional<bool> as_bool() const;
    std::optional<Number> as_number() const;
    std::optional<std::string_view> as_text() const;
    std::optional<std::span<const Value>> as_list() const;
    const Object* as_object() const;

    // Equals text: true exactly when the value is a text with the same bytes.
    friend bool operator==(const Value& value, std::string_view text) {
        const auto* held = std::get_if<std::string>(&value.data_);
        return held != nullptr && *held == text;
    }

  private:
    std::variant<Null, bool, Number, std::string, List, Object> data_;
};

struct Member {
    std::string key;
    Value value;
};

// JSON rendering: Null, Bool(true), Number(1.5), String("text"), Array [...],
// Object {"key": ...}, nested values alike, on one line.
void render_debug(std::string& out, const Value& value);

}  // namespace json
