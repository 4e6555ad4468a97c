// Renderings of values inside failure messages: the display form (text unchanged, numbers in
// decimal) and the debug rendering (the quoting, structured form).
//
// The customisation point is `void render_debug(std::string& out, const T& value)`, and where a
// type has one, `render_display(...)`: declared in the type's own namespace, it is found by
// argument-dependent lookup, also for the elements of lists and optionals. The standard kinds of
// value (texts, numbers, characters, pointers, enumerations, optionals, pairs, tuples, lists and
// maps) have their renderings here. A type with none does not compile where a rendering is
// needed; nothing is converted to bool on the way.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace harness {

// The character types: each renders as a character, never as a number.
template <class T>
concept Character = std::same_as<T, char> || std::same_as<T, char8_t> ||
    std::same_as<T, char16_t> || std::same_as<T, char32_t> || std::same_as<T, wchar_t>;

// Integers of any width and sign, but neither bool nor the character types.
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !Character<T>;

// Anything a text view can be made of: strings, string views, string literals.
template <class T>
concept TextLike = std::convertible_to<const T&, std::string_view>;

// A range whose elements are key and value pairs of a map.
template <class R>
concept MapLike = std::ranges::input_range<const R> && requires {
    typename R::key_type;
    typename R::mapped_type;
};

// A range that renders as a list: any range that is neither a text nor a map, and whose elements
// are not of its own type (a path, say, is a range of paths).
template <class R>
concept ListLike = std::ranges::input_range<const R> && !TextLike<R> && !MapLike<R> &&
                   !std::same_as<std::remove_cvref_t<std::ranges::range_value_t<const R>>, R>;

namespace detail {

// Whether `render_debug(out, value)` finds a rendering for a T; complete below, after every
// rendering of this header is declared.
template <class T>
struct HasDebugRendering;

template <class T>
inline constexpr bool has_debug_rendering = HasDebugRendering<std::remove_cvref_t<T>>::value;

void append_floating(std::string& out, float value);
void append_floating(std::string& out, double value);
void append_floating(std::string& out, long double value);
// A char or char8_t: a byte, which is a character by itself only below 0x80.
void append_byte_character(std::string& out, unsigned char byte);
void append_character(std::string& out, char32_t character);

inline void append_address(std::string& out, std::uintptr_t address) {
    char digits[2 * sizeof address];
    const auto end = std::to_chars(digits, digits + sizeof digits, address, 16).ptr;
    out += "0x";
    out.append(digits, end);
}

// "[a, b, c]".
template <class R>
void append_list(std::string& out, const R& list);

}  // namespace detail

// Every rendering is declared before any is defined, so that a rendering of a list or an optional
// finds the rendering of its elements whatever their kind.

// Quoted text: the text between double quotes with its escapes.
void render_debug(std::string& out, std::string_view text);
// A string literal or other C string is a text; a null one has no text and shows as a pointer.
inline void render_debug(std::string& out, const char* text);
inline void render_debug(std::string& out, std::nullptr_t);
inline void render_debug(std::string& out, std::nullopt_t);

template <std::same_as<bool> B>
void render_debug(std::string& out, B value);
template <Integer T>
void render_debug(std::string& out, T value);
template <std::floating_point T>
void render_debug(std::string& out, T value);
template <Character C>
void render_debug(std::string& out, C character);
template <class T>
requires(!std::same_as<std::remove_cv_t<T>, char>) void render_debug(std::string& out,
                                                                     T* const& pointer);
template <class E>
requires std::is_enum_v<E>
void render_debug(std::string& out, E value);
template <class T>
requires detail::has_debug_rendering<T>
void render_debug(std::string& out, const std::optional<T>& value);
template <class A, class B>
requires(detail::has_debug_rendering<A>&& detail::has_debug_rendering<B>) void render_debug(
    std::string& out, const std::pair<A, B>& pair);
template <class... T>
requires(detail::has_debug_rendering<T>&&...) void render_debug(std::string& out,
                                                                const std::tuple<T...>& tuple);
template <ListLike R>
requires detail::has_debug_rendering<std::ranges::range_value_t<const R>>
void render_debug(std::string& out, const R& list);
template <MapLike M>
requires(detail::has_debug_rendering<typename M::key_type>&& detail::has_debug_rendering<
         typename M::mapped_type>) void render_debug(std::string& out, const M& map);

namespace detail {

template <class T>
    struct HasDebugRendering : std::bool_constant < requires(std::string& out, const T& value) {
    render_debug(out, value);
} > {};

}  // namespace detail

// Whether a type has a debug rendering: one of this header's, or its own `render_debug`.
template <class T>
concept DebugRenderable = detail::has_debug_rendering<T>;

inline void render_debug(std::string& out, const char* text) {
    if (text == nullptr) {
        render_debug(out, nullptr);
        return;
    }
    render_debug(out, std::string_view(text));
}

// "true" or "false".
template <std::same_as<bool> B>
void render_debug(std::string& out, B value) {
    out += value ? "true" : "false";
}

// Decimal, with "-" when negative.
template <Integer T>
void render_debug(std::string& out, T value) {
    char digits[48];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The shortest digits that read back as the same value: fixed notation with at least one
// fraction digit for decimal exponents -5 to 15 ("0.1", "100.0"), scientific notation otherwise
// ("1e+16", "1.5e-7"); "NaN", "inf" and "-inf".
template <std::floating_point T>
void render_debug(std::string& out, T value) {
    detail::append_floating(out, value);
}

// Between single quotes with the escapes of quoted text, the single quote escaped and the double
// quote not: 'a', '\'', '"'. A char from 0x80 on is a byte of a longer sequence, not a character,
// and shows as \x and two hex digits.
template <Character C>
void render_debug(std::string& out, C character) {
    if constexpr (sizeof(C) == 1) {
        detail::append_byte_character(out, static_cast<unsigned char>(character));
    } else {
        detail::append_character(out, static_cast<char32_t>(character));
    }
}

// The address in lowercase hexadecimal after "0x"; a null pointer is 0x0. Taken by reference, so
// that an array does not decay to a pointer here but renders as the list it is.
template <class T>
requires(!std::same_as<std::remove_cv_t<T>, char>) void render_debug(std::string& out,
                                                                     T* const& pointer) {
    detail::append_address(out, reinterpret_cast<std::uintptr_t>(pointer));
}

inline void render_debug(std::string& out, std::nullptr_t) {
    detail::append_address(out, 0);
}

// The underlying value in decimal; a type that names its values declares its own rendering.
template <class E>
requires std::is_enum_v<E>
void render_debug(std::string& out, E value) {
    using Underlying = std::underlying_type_t<E>;
    using Wide = std::conditional_t<std::is_signed_v<Underlying>, long long, unsigned long long>;
    render_debug(out, static_cast<Wide>(value));
}

// "Some(value)" or "None".
inline void render_debug(std::string& out, std::nullopt_t) {
    out += "None";
}

template <class T>
requires detail::has_debug_rendering<T>
void render_debug(std::string& out, const std::optional<T>& value) {
    if (!value) {
        render_debug(out, std::nullopt);
        return;
    }
    out += "Some(";
    render_debug(out, *value);
    out += ')';
}

// "(a, b)".
template <class A, class B>
requires(detail::has_debug_rendering<A>&& detail::has_debug_rendering<B>) void render_debug(
    std::string& out, const std::pair<A, B>& pair) {
    out += '(';
    render_debug(out, pair.first);
    out += ", ";
    render_debug(out, pair.second);
    out += ')';
}

template <class... T>
requires(detail::has_debug_rendering<T>&&...) void render_debug(std::string& out,
                                                                const std::tuple<T...>& tuple) {
    out += '(';
    std::apply(
        [&out](const auto&... values) {
            bool first = true;
            ((out += first ? "" : ", ", first = false, render_debug(out, values)), ...);
        },
        tuple);
    out += ')';
}

// "[a, b, c]".
template <class R>
void detail::append_list(std::string& out, const R& list) {
    out += '[';
    bool first = true;
    for (const auto& element : list) {
        if (!first) {
            out += ", ";
        }
        first = false;
        render_debug(out, element);
    }
    out += ']';
}

template <ListLike R>
requires detail::has_debug_rendering<std::ranges::range_value_t<const R>>
void render_debug(std::string& out, const R& list) {
    detail::append_list(out, list);
}

// "{key: value, key: value}".
template <MapLike M>
requires(detail::has_debug_rendering<typename M::key_type>&& detail::has_debug_rendering<
         typename M::mapped_type>) void render_debug(std::string& out, const M& map) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) {
            out += ", ";
        }
        first = false;
        render_debug(out, key);
        out += ": ";
        render_debug(out, value);
    }
    out += '}';
}

// Appends the debug rendering of `value`; a type without one stops the build here, with a message
// that names the customisation point.
template <class T>
void append_debug(std::string& out, const T& value) {
    static_assert(DebugRenderable<T>,
                  "no debug rendering for this type: declare "
                  "`void render_debug(std::string& out, const T& value)` in the type's namespace "
                  "(see support/render.hpp)");
    if constexpr (DebugRenderable<T>) {
        render_debug(out, value);
    }
}

// Display form of texts, numbers, characters and booleans.
inline void render_display(std::string& out, std::string_view text) {
    out += text;
}

template <Integer T>
void render_display(std::string& out, T value) {
    render_debug(out, value);
}

template <std::floating_point T>
void render_display(std::string& out, T value) {
    render_debug(out, value);
}

template <std::same_as<bool> B>
void render_display(std::string& out, B value) {
    render_debug(out, value);
}

// Whether a type has a display form.
template <class T>
concept DisplayRenderable = requires(std::string& out, const T& value) {
    render_display(out, value);
};

// Writes a record "Name { field: value, field: value }" field by field.
class RecordRendering {
  public:
    RecordRendering(std::string& out, std::string_view name) : out_(out) {
        out_ += name;
        out_ += " { ";
    }
    template <class T>
    RecordRendering& field(std::string_view name, const T& value) {
        start_field(name);
        append_debug(out_, value);
        return *this;
    }
    // A field whose value is written as it stands (a kind name, say).
    RecordRendering& raw_field(std::string_view name, std::string_view text) {
        start_field(name);
        out_ += text;
        return *this;
    }
    void finish() { out_ += " }"; }

  private:
    void start_field(std::string_view name) {
        if (!first_) {
            out_ += ", ";
        }
        first_ = false;
        out_ += name;
        out_ += ": ";
    }

    std::string& out_;
    bool first_ = true;
};

// A message argument shown in its debug rendering; any other argument is shown in display form.
template <class T>
struct DebugArg {
    const T& value;
};

template <class T>
DebugArg<T> debug(const T& value) {
    return DebugArg<T>{value};
}

template <class T>
void render_argument(std::string& out, const DebugArg<T>& argument) {
    append_debug(out, argument.value);
}

template <class T>
void render_argument(std::string& out, const T& argument) {
    static_assert(DisplayRenderable<T>,
                  "no display form for this type: pass `harness::debug(value)` for its debug "
                  "rendering, or declare `void render_display(std::string& out, const T& value)` "
                  "in the type's namespace (see support/render.hpp)");
    if constexpr (DisplayRenderable<T>) {
        render_display(out, argument);
    }
}

// Fills the "{}" placeholders of `message_template` left to right with the arguments. Surplus
// placeholders stay as written; surplus arguments are not shown.
template <class... Args>
std::string format_message(std::string_view message_template, const Args&... args) {
    std::string out;
    out.reserve(message_template.size());
    [[maybe_unused]] auto fill = [&](const auto& argument) {
        auto at = message_template.find("{}");
        if (at == std::string_view::npos) {
            return;
        }
        out += message_template.substr(0, at);
        render_argument(out, argument);
        message_template.remove_prefix(at + 2);
    };
    (fill(args), ...);
    out += message_template;
    return out;
}

// Debug rendering of any value, as a text.
template <class T>
std::string debug_text(const T& value) {
    std::string out;
    append_debug(out, value);
    return out;
}

}  // namespace harness
