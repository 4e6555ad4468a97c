/*
 * Converts text between UTF-8 and UTF-16, one scalar per loop step. Each direction has a single
 * worker taking a `lossy` flag: with false it gives up with none at the first bad place, with true
 * it substitutes and carries on. The lossy entry points dereference the worker's result unchecked,
 * which holds because both early returns of none require `lossy` to be false.
 */
#include "support/wide_text.hpp"

#include "support/utf8.hpp"

namespace harness {

namespace {

static_assert(sizeof(wchar_t) == 2, "UTF-16 text needs 16-bit wide characters");

void append_utf16(std::wstring& out, char32_t scalar) {
    if (scalar < 0x10000) {
        out += static_cast<wchar_t>(scalar);
        return;
    }
    // U+1F600 leaves the offset 0xF600: its upper bits 0x3D give D83D, its lower ten bits 0x200
    // give DE00.
    const char32_t offset = scalar - 0x10000;
    out += static_cast<wchar_t>(0xD800 + (offset >> 10));
    out += static_cast<wchar_t>(0xDC00 + (offset & 0x3FF));
}

// Converts UTF-8 bytes; stops with none at the first ill-formed place unless `lossy`.
std::optional<std::wstring> convert_to_wide(std::string_view bytes, bool lossy) {
    std::wstring out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const Utf8Step step = decode_utf8(bytes);
        if (!step.well_formed && !lossy) {
            return std::nullopt;
        }
        // In lossy mode an ill-formed step comes through here too, so the scalar the decoder put
        // in it becomes the output.
        append_utf16(out, step.scalar);
        bytes.remove_prefix(step.length);
    }
    return out;
}

bool is_leading(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_trailing(wchar_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Converts UTF-16 units; stops with none at the first unpaired surrogate unless `lossy`.
std::optional<std::string> convert_from_wide(std::wstring_view units, bool lossy) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const wchar_t unit = units[i];
        char32_t scalar = unit;
        // The bound is tested before the next unit is read, so a leading surrogate at the very end
        // counts as unpaired.
        if (is_leading(unit) && i + 1 < units.size() && is_trailing(units[i + 1])) {
            scalar = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                     (static_cast<char32_t>(units[i + 1]) - 0xDC00);
            // The trailing half is already part of `scalar`; visited again, it would count as
            // unpaired.
            ++i;
        } else if (is_leading(unit) || is_trailing(unit)) {
            if (!lossy) {
                return std::nullopt;
            }
            scalar = replacement_character;
        }
        append_utf8(out, scalar);
    }
    return out;
}

}  // namespace

std::optional<std::wstring> to_wide(std::string_view utf8) {
    return convert_to_wide(utf8, false);
}

std::wstring to_wide_lossy(std::string_view bytes) {
    return *convert_to_wide(bytes, true);
}

std::optional<std::string> from_wide(std::wstring_view utf16) {
    return convert_from_wide(utf16, false);
}

std::string from_wide_lossy(std::wstring_view utf16) {
    return *convert_from_wide(utf16, true);
}

}  // namespace harness
