// Today's reader and value model as they were before the arena-based reader, kept as the
// reference that the differential test compares the reader with. Test code only.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/number.hpp"
#include "json/parse_error.hpp"
#include "support/expected.hpp"

namespace json_reference {

class Value;
struct Member;

using List = std::vector<Value>;

// Members ordered by the bytes of their keys, one member per key.
class Object {
  public:
    Object();
    // Sorts the members by key; of members with equal keys the last one stays.
    explicit Object(std::vector<Member> members);
    Object(const Object&);
    Object(Object&&) noexcept;
    Object& operator=(const Object&);
    Object& operator=(Object&&) noexcept;
    ~Object();

    const std::vector<Member>& members() const { return members_; }

  private:
    std::vector<Member> members_;
};

struct Null {};

class Value {
  public:
    Value() = default;
    template <class T>
    explicit Value(T held) : data_(std::move(held)) {}

    const std::variant<Null, bool, json::Number, std::string, List, Object>& data() const {
        return data_;
    }

  private:
    std::variant<Null, bool, json::Number, std::string, List, Object> data_;
};

struct Member {
    std::string key;
    Value value;
};

harness::Expected<Value, json::ParseError> parse(std::string_view document);

// The same JSON rendering as the reader's values have.
void render_debug(std::string& out, const Value& value);

}  // namespace json_reference
