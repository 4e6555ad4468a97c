/*
 * Makes lossy text by handing the bytes to the given path's function, or the fastest path's.
 */
#include "support/lossy_text.hpp"

#include "utf8_paths.hpp"

namespace harness {

std::string lossy_text(std::string_view bytes) {
    return lossy_text(bytes, fastest_utf8_path());
}

std::string lossy_text(std::string_view bytes, Utf8Path path) {
    return utf8_paths::functions(path).lossy_text(bytes);
}

}  // namespace harness
