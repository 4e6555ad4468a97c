// Renderings of values inside failure messages: the display form (text unchanged, numbers in
// decimal) and the debug rendering (the quoting, structured form). Each kind of value provides
// `render_debug(std::string&, const T&)` and, where it has one, `render_display(...)`, found by
// ordinary or argument-dependent lookup.
#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace harness {

// Integers of any width and sign, but neither bool nor the character types.
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                  !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
                  !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;

// Quoted text: the text between double quotes with its escapes.
void render_debug(std::string& out, std::string_view text);
// A string literal is a text; without this overload it would convert to bool.
inline void render_debug(std::string& out, const char* text) {
    render_debug(out, std::string_view(text));
}
void render_debug(std::string& out, bool value);

template <Integer T>
void render_debug(std::string& out, T value) {
    char digits[48];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

template <class T>
void render_debug(std::string& out, const std::optional<T>& value);
template <class T>
void render_debug(std::string& out, std::span<const T> list);
template <class T>
void render_debug(std::string& out, const std::vector<T>& list);

// "Some(value)" or "None".
template <class T>
void render_debug(std::string& out, const std::optional<T>& value) {
    if (!value) {
        out += "None";
        return;
    }
    out += "Some(";
    render_debug(out, *value);
    out += ')';
}

// "[a, b, c]".
template <class T>
void render_debug(std::string& out, std::span<const T> list) {
    out += '[';
    bool first = true;
    for (const T& element : list) {
        if (!first) {
            out += ", ";
        }
        first = false;
        render_debug(out, element);
    }
    out += ']';
}

template <class T>
void render_debug(std::string& out, const std::vector<T>& list) {
    render_debug(out, std::span<const T>(list));
}

// Display form of texts and integers.
inline void render_display(std::string& out, std::string_view text) {
    out += text;
}

template <Integer T>
void render_display(std::string& out, T value) {
    render_debug(out, value);
}

// Writes a record "Name { field: value, field: value }" field by field.
class RecordRendering {
  public:
    RecordRendering(std::string& out, std::string_view name) : out_(out) {
        out_ += name;
        out_ += " { ";
    }
    template <class T>
    RecordRendering& field(std::string_view name, const T& value) {
        if (!first_) {
            out_ += ", ";
        }
        first_ = false;
        out_ += name;
        out_ += ": ";
        render_debug(out_, value);
        return *this;
    }
    // A field whose value is written as it stands (a kind name, say).
    RecordRendering& raw_field(std::string_view name, std::string_view text) {
        if (!first_) {
            out_ += ", ";
        }
        first_ = false;
        out_ += name;
        out_ += ": ";
        out_ += text;
        return *this;
    }
    void finish() { out_ += " }"; }

  private:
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
    render_debug(out, argument.value);
}

template <class T>
void render_argument(std::string& out, const T& argument) {
    render_display(out, argument);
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
    render_debug(out, value);
    return out;
}

}  // namespace harness
