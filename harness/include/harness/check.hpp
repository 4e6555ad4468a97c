// Check primitives. A passing check costs only its condition; a failing one builds its message,
// writes the failure report and ends the running test at once.
#pragma once

#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>

#include "support/expected.hpp"
#include "support/render.hpp"

namespace harness {

// Where a check was called: the source file as the build recorded it (relative to the project
// root), and the line and column of the call.
struct SourcePosition {
    std::string_view file;
    unsigned line;
    unsigned column;

    static SourcePosition of(const std::source_location& location) {
        return {location.file_name(), static_cast<unsigned>(location.line()),
                static_cast<unsigned>(location.column())};
    }
};

// A message template whose construction records the position of the check it is passed to.
struct MessageTemplate {
    std::string_view text;
    std::source_location location;

    template <class S>
    requires std::convertible_to<const S&, std::string_view> MessageTemplate(
        const S& text, std::source_location location = std::source_location::current())
        : text(text), location(location) {}
};

// Writes the failure report for the current thread and ends the running test (or, on a thread
// that runs no test, travels to the caller's boundary). Never returns.
[[noreturn]] void fail_with(std::string message, SourcePosition position);

template <class... Args>
void expect_true(bool condition, MessageTemplate message, const Args&... args) {
    if (!condition) {
        fail_with(format_message(message.text, args...), SourcePosition::of(message.location));
    }
}

template <class... Args>
[[noreturn]] void fail_test(MessageTemplate message, const Args&... args) {
    fail_with(format_message(message.text, args...), SourcePosition::of(message.location));
}

namespace detail {

template <class L, class R>
std::string comparison_message(std::string_view op, const std::string* message, const L& left,
                               const R& right) {
    std::string out = "assertion `left ";
    out += op;
    out += " right` failed";
    if (message) {
        out += ": ";
        out += *message;
    }
    out += "\n  left: ";
    append_debug(out, left);
    out += "\n right: ";
    append_debug(out, right);
    return out;
}

}  // namespace detail

template <class L, class R>
void expect_eq(const L& left, const R& right,
               std::source_location location = std::source_location::current()) {
    if (!(left == right)) {
        fail_with(detail::comparison_message("==", nullptr, left, right),
                  SourcePosition::of(location));
    }
}

template <class L, class R, class... Args>
void expect_eq(const L& left, const R& right, MessageTemplate message, const Args&... args) {
    if (!(left == right)) {
        std::string text = format_message(message.text, args...);
        fail_with(detail::comparison_message("==", &text, left, right),
                  SourcePosition::of(message.location));
    }
}

template <class L, class R>
void expect_ne(const L& left, const R& right,
               std::source_location location = std::source_location::current()) {
    if (left == right) {
        fail_with(detail::comparison_message("!=", nullptr, left, right),
                  SourcePosition::of(location));
    }
}

template <class L, class R, class... Args>
void expect_ne(const L& left, const R& right, MessageTemplate message, const Args&... args) {
    if (left == right) {
        std::string text = format_message(message.text, args...);
        fail_with(detail::comparison_message("!=", &text, left, right),
                  SourcePosition::of(message.location));
    }
}

// The sentence must_succeed writes when it is given no context.
inline constexpr std::string_view must_succeed_sentence =
    "the success value was demanded of an operation that failed";

template <class T, class E>
T must_succeed(Expected<T, E> outcome,
               std::source_location location = std::source_location::current()) {
    if (!outcome.has_value()) {
        std::string text(must_succeed_sentence);
        text += ": ";
        append_debug(text, outcome.error());
        fail_with(std::move(text), SourcePosition::of(location));
    }
    return std::move(outcome).value();
}

template <class T, class E>
T must_succeed(Expected<T, E> outcome, MessageTemplate context) {
    if (!outcome.has_value()) {
        std::string text(context.text);
        text += ": ";
        append_debug(text, outcome.error());
        fail_with(std::move(text), SourcePosition::of(context.location));
    }
    return std::move(outcome).value();
}

template <class T>
T must_be_present(std::optional<T> value, MessageTemplate context) {
    if (!value) {
        fail_with(std::string(context.text), SourcePosition::of(context.location));
    }
    return std::move(*value);
}

}  // namespace harness
