// The UTF-8 paths this build has, each the engine (utf8_engine.hpp) built for one vector width, as
// a table that the public functions look paths up in. Each platform has a file of its own that
// defines the table (utf8_paths_x86_64.cpp, utf8_paths_portable_only.cpp).
#pragma once

#include <string>
#include <string_view>

#include "support/utf8_path.hpp"

namespace harness::utf8_paths {

struct PathFunctions {
    // True when this processor runs the path.
    bool (*available)();
    bool (*is_valid)(std::string_view bytes);
    std::string (*lossy_text)(std::string_view bytes);
};

// The functions of a path. A path that this platform does not build is never available; its
// functions are the portable path's.
const PathFunctions& functions(Utf8Path path);

// Each path's functions, defined by its own translation unit.
extern const PathFunctions portable16;
extern const PathFunctions avx2;
extern const PathFunctions avx512;

}  // namespace harness::utf8_paths
