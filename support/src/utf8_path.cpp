/*
 * Answers by calling through the platform's table of path functions, so the vector width is chosen
 * at run time.
 */
#include "support/utf8_path.hpp"

#include "utf8_paths.hpp"

namespace harness {

std::string_view utf8_path_name(Utf8Path path) {
    switch (path) {
        case Utf8Path::portable16:
            return "portable16";
        case Utf8Path::avx2:
            return "avx2";
        case Utf8Path::avx512:
            return "avx512";
    }
    return "unknown";
}

bool utf8_path_available(Utf8Path path) {
    return utf8_paths::functions(path).available();
}

Utf8Path fastest_utf8_path() {
    // Initialized on the first call only; later calls reuse the result.
    static const Utf8Path fastest = [] {
        Utf8Path widest = Utf8Path::portable16;
        for (const Utf8Path path : all_utf8_paths) {
            // The last available path wins, so `all_utf8_paths` must run from narrowest to widest.
            widest = utf8_path_available(path) ? path : widest;
        }
        return widest;
    }();
    return fastest;
}

bool is_valid_utf8(std::string_view bytes, Utf8Path path) {
    return utf8_paths::functions(path).is_valid(bytes);
}

}  // namespace harness
