#include "json/value.hpp"

#include <algorithm>

namespace json {

namespace {

// The value every failed lookup yields; it belongs to no document.
const Value null_value;

bool key_less(const Member& a, const Member& b) {
    return a.key < b.key;
}

}  // namespace

Object::Object() = default;
Object::Object(const Object&) = default;
Object::Object(Object&&) noexcept = default;
Object& Object::operator=(const Object&) = default;
Object& Object::operator=(Object&&) noexcept = default;
Object::~Object() = default;

Object::Object(std::vector<Member> members) : members_(std::move(members)) {
    const auto out_of_order = [](const Member& a, const Member& b) { return !(a.key < b.key); };
    if (std::adjacent_find(members_.begin(), members_.end(), out_of_order) == members_.end()) {
        return;
    }
    // Objects are mostly small: an insertion sort is stable and needs no buffer.
    if (members_.size() <= 16) {
        for (auto at = std::next(members_.begin()); at < members_.end(); ++at) {
            auto into = std::upper_bound(members_.begin(), at, *at, key_less);
            std::rotate(into, at, std::next(at));
        }
    } else {
        std::stable_sort(members_.begin(), members_.end(), key_less);
    }
    // Of a run of equal keys keep the last member, which the stable sort left at the run's end.
    auto kept = members_.begin();
    for (auto at = members_.begin(); at != members_.end(); ++at) {
        if (std::next(at) != members_.end() && std::next(at)->key == at->key) {
            continue;
        }
        if (kept != at) {
            *kept = std::move(*at);
        }
        ++kept;
    }
    members_.erase(kept, members_.end());
}

const Value* Object::find(std::string_view key) const {
    auto at =
        std::lower_bound(members_.begin(), members_.end(), key,
                         [](const Member& member, std::string_view k) { return member.key < k; });
    return at != members_.end() && at->key == key ? &at->value : nullptr;
}

std::span<const Member> Object::members() const {
    return members_;
}

const Value& Value::operator[](std::string_view key) const {
    if (const auto* object = std::get_if<Object>(&data_)) {
        if (const Value* found = object->find(key)) {
            return *found;
        }
    }
    return null_value;
}

const Value& Value::operator[](std::size_t index) const {
    if (const auto* list = std::get_if<List>(&data_); list != nullptr && index < list->size()) {
        return (*list)[index];
    }
    return null_value;
}

std::optional<bool> Value::as_bool() const {
    if (const auto* flag = std::get_if<bool>(&data_)) {
        return *flag;
    }
    return std::nullopt;
}

std::optional<Number> Value::as_number() const {
    if (const auto* number = std::get_if<Number>(&data_)) {
        return *number;
    }
    return std::nullopt;
}

std::optional<std::string_view> Value::as_text() const {
    if (const auto* text = std::get_if<std::string>(&data_)) {
        return *text;
    }
    return std::nullopt;
}

std::optional<std::span<const Value>> Value::as_list() const {
    if (const auto* list = std::get_if<List>(&data_)) {
        return std::span<const Value>(*list);
    }
    return std::nullopt;
}

const Object* Value::as_object() const {
    return std::get_if<Object>(&data_);
}

}  // namespace json
