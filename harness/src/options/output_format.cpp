/*
 * Joins the format names and descriptions into text for error messages and help, keeping the order
 * of the given list; an empty list gives empty text.
 */
#include "options/output_format.hpp"

#include <algorithm>

namespace harness {

std::string format_names_in_words(std::span<const OutputFormat> formats) {
    std::string text;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (i > 0) {
            // The last name is joined by " or ": three names give "a, b or c", two give "a or b".
            text += i + 1 == formats.size() ? " or " : ", ";
        }
        text += formats[i].name;
    }
    return text;
}

std::string format_names_as_choices(std::span<const OutputFormat> formats) {
    std::string text;
    for (const OutputFormat& format : formats) {
        if (!text.empty()) {
            text += '|';
        }
        text += format.name;
    }
    return text;
}

std::string format_descriptions(std::span<const OutputFormat> formats) {
    std::size_t width = 0;
    for (const OutputFormat& format : formats) {
        // The longest name sets the column, so the subtraction in the padding below cannot go
        // under zero.
        width = std::max(width, format.name.size());
    }
    std::string text;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (i > 0) {
            text += ";\n";
        }
        text += formats[i].name;
        text.append(width - formats[i].name.size(), ' ');
        text += " = ";
        text += formats[i].description;
    }
    return text;
}

}  // namespace harness
