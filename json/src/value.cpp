/*
 * Builds, copies, releases and reads JSON values. A value either holds a scalar itself, points
 * into an arena, or owns a `Document` whose root it stands for; readers go through `contents`,
 * which steps from an owner to that root. Making a text, list or object by hand copies it into a
 * new document, so the result does not depend on the source. Views and references handed out by
 * the readers point into that document and end with it.
 */
#include "json/value.hpp"

#include <algorithm>
#include <cstring>

#include "member_order.hpp"
#include "tree.hpp"

namespace json {

namespace {

// The value every failed lookup yields; it belongs to no document.
const Value null_value;

// Chunks for values made by hand, which are small.
constexpr std::size_t hand_made_chunk_size = 1024;

}  // namespace

// Lays out a key as length prefix, then bytes, and returns the address of the bytes, so the length
// is read backwards from there. A short key of 3 bytes takes 4, with its length in the byte just
// before it. A long key has the mark in that byte and the full length before the mark.
const char* Tree::stored_key(Arena& arena, std::string_view key) {
    const std::size_t prefix = key.size() < Member::long_key_mark ? 1 : 1 + sizeof(std::size_t);
    char* const stored = arena.allocate_text(prefix + key.size()) + prefix;
    if (prefix == 1) {
        stored[-1] = static_cast<char>(key.size());
    } else {
        stored[-1] = static_cast<char>(Member::long_key_mark);
        const std::size_t length = key.size();
        // Copied bytewise because the prefix need not be aligned for a `std::size_t`.
        std::memcpy(stored - prefix, &length, sizeof length);
    }
    // An empty view may hold a null pointer, which `memcpy` must not be given even for zero bytes.
    if (!key.empty()) {
        std::memcpy(stored, key.data(), key.size());
    }
    return stored;
}

// Recurses once per level of nesting. Since each value is first replaced by its contents, an owner
// inside a list or object is flattened: its tree is copied into `arena` and no owner ends up among
// the arena's nodes.
Value Tree::copy(Arena& arena, const Value& original) {
    const Value& value = original.contents();
    switch (value.tag()) {
        case Value::Tag::text: {
            if (value.size() == 0) {
                // An empty text has no storage to copy from or to.
                return text(nullptr, 0);
            }
            char* bytes = arena.allocate_text(value.size());
            std::memcpy(bytes, value.payload_.text, value.size());
            return text(bytes, value.size());
        }
        case Value::Tag::list: {
            Value* elements = arena.allocate_nodes<Value>(value.size());
            for (std::size_t i = 0; i < value.size(); ++i) {
                new (elements + i) Value(copy(arena, value.payload_.elements[i]));
            }
            return list(elements, value.size());
        }
        case Value::Tag::object: {
            Member* members = arena.allocate_nodes<Member>(value.size());
            for (std::size_t i = 0; i < value.size(); ++i) {
                const Member& member = value.payload_.members[i];
                new (members + i)
                    Member(stored_key(arena, member.key()), copy(arena, member.value()));
            }
            return object(members, value.size());
        }
        // Scalars, null included, lie wholly in the tag and payload and need nothing from the
        // arena.
        default:
            return Value(value.tag(), value.payload_);
    }
}

Value Tree::owning_copy(const Value& original) {
    const Value& value = original.contents();
    const Value::Tag tag = value.tag();
    if (tag != Value::Tag::text && tag != Value::Tag::list && tag != Value::Tag::object) {
        return Value(tag, value.payload_);
    }
    auto document = std::make_unique<Document>(hand_made_chunk_size);
    // The root points into the arena of the same document, so both live and die together. Until
    // `owner` takes over, the `unique_ptr` frees them if copying throws.
    document->root = copy(document->arena, value);
    return owner(std::move(document));
}

Value::Value(Number number) {
    std::visit(
        [this](auto held) {
            using Held = decltype(held);
            if constexpr (std::is_same_v<Held, std::uint64_t>) {
                *this = Tree::unsigned_integer(held);
            } else if constexpr (std::is_same_v<Held, std::int64_t>) {
                *this = Tree::signed_integer(held);
            } else {
                *this = Tree::floating(held);
            }
        },
        number.held());
}

// The inner `Tree::text` only views the caller's bytes for the length of this call; `owning_copy`
// then duplicates them.
Value::Value(std::string_view text)
    : Value(Tree::owning_copy(Tree::text(text.data(), text.size()))) {}

Value::Value(std::span<const Value> elements)
    : Value(Tree::owning_copy(Tree::list(elements.data(), elements.size()))) {}

// Copies the members in the order given, then places them in the order `find_member_order` yields,
// which is the order `Object::find` searches by.
Value::Value(Members members) {
    auto document = std::make_unique<Document>(hand_made_chunk_size);
    Arena& arena = document->arena;
    std::vector<Member> kept;
    kept.reserve(members.size());
    for (const auto& [key, value] : members) {
        kept.push_back(Tree::member(Tree::stored_key(arena, key), Tree::copy(arena, value)));
    }
    std::vector<std::size_t> order;
    find_member_order(kept, order);
    // Sized by `order`, not by `kept`: only members whose index is in `order` become part of the
    // object.
    Member* placed = arena.allocate_nodes<Member>(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        new (placed + i) Member(std::move(kept[order[i]]));
    }
    document->root = Tree::object(placed, order.size());
    *this = Tree::owner(std::move(document));
}

Value::Value(const Value& other) : Value(Tree::owning_copy(other)) {}

Value& Value::operator=(const Value& other) {
    // The copy is complete before the old document is released, so `other` may lie inside the tree
    // that this value owns.
    if (this != &other) {
        *this = Tree::owning_copy(other);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        if (tag() == Tag::owner) {
            release();
        }
        payload_ = other.payload_;
        word_ = other.word_;
        // Clearing the word takes the owner tag from `other`, so that the document is not deleted
        // twice.
        other.word_ = 0;
    }
    return *this;
}

// Only for a value tagged as owner. The payload dangles afterwards, so the caller must overwrite
// it or be done with the value.
void Value::release() {
    delete payload_.document;
}

// Takes a single step, which relies on a document's root never being an owner itself; `copy` and
// the member constructor keep to that.
const Value& Value::contents() const {
    return tag() == Tag::owner ? payload_.document->root : *this;
}

Value::Kind Value::kind() const {
    switch (contents().tag()) {
        case Tag::null:
        case Tag::owner:
            return Kind::null;
        case Tag::false_:
        case Tag::true_:
            return Kind::bool_;
        case Tag::unsigned_:
        case Tag::signed_:
        case Tag::floating:
            return Kind::number;
        case Tag::text:
            return Kind::text;
        case Tag::list:
            return Kind::list;
        case Tag::object:
            return Kind::object;
    }
    return Kind::null;
}

// A binary search, which needs the members sorted by `key_bytes_less`. It stops at the first key
// not less than the one sought, so equality is checked afterwards: looking for "b" among "a" and
// "c" stops at "c" and yields null.
const Value* Object::find(std::string_view key) const {
    auto at = std::lower_bound(
        members_.begin(), members_.end(), key,
        [](const Member& member, std::string_view k) { return key_bytes_less(member.key(), k); });
    return at != members_.end() && at->key() == key ? &at->value() : nullptr;
}

// A missing key and a value that is no object both yield the shared null value, so lookups can be
// chained without checks between them. A found reference points at the member itself, not into the
// local `object`.
const Value& Value::operator[](std::string_view key) const {
    if (const auto object = as_object()) {
        if (const Value* found = object->find(key)) {
            return *found;
        }
    }
    return null_value;
}

const Value& Value::operator[](std::size_t index) const {
    const Value& value = contents();
    if (value.tag() == Tag::list && index < value.size()) {
        return value.payload_.elements[index];
    }
    return null_value;
}

std::optional<bool> Value::as_bool() const {
    switch (contents().tag()) {
        case Tag::false_:
            return false;
        case Tag::true_:
            return true;
        default:
            return std::nullopt;
    }
}

std::optional<Number> Value::as_number() const {
    const Value& value = contents();
    switch (value.tag()) {
        case Tag::unsigned_:
            return Number::unsigned_integer(value.payload_.unsigned_integer);
        case Tag::signed_:
            return Number::signed_integer(value.payload_.signed_integer);
        case Tag::floating:
            return Number::floating(value.payload_.floating);
        default:
            return std::nullopt;
    }
}

// The view is not null-terminated and lasts only as long as the document holding the bytes.
std::optional<std::string_view> Value::as_text() const {
    const Value& value = contents();
    if (value.tag() == Tag::text) {
        return std::string_view(value.payload_.text, value.size());
    }
    return std::nullopt;
}

std::optional<std::span<const Value>> Value::as_list() const {
    const Value& value = contents();
    if (value.tag() == Tag::list) {
        return std::span<const Value>(value.payload_.elements, value.size());
    }
    return std::nullopt;
}

std::optional<Object> Value::as_object() const {
    const Value& value = contents();
    if (value.tag() == Tag::object) {
        return Object(std::span<const Member>(value.payload_.members, value.size()));
    }
    return std::nullopt;
}

}  // namespace json
