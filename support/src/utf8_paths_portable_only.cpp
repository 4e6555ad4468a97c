// The UTF-8 paths of processors other than x86-64: sixteen-byte vectors only.
#include "utf8_paths.hpp"

namespace harness::utf8_paths {

namespace {

bool never() {
    return false;
}

}  // namespace

const PathFunctions& functions(Utf8Path path) {
    static const PathFunctions not_built = {&never, portable16.is_valid, portable16.lossy_text};
    return path == Utf8Path::portable16 ? portable16 : not_built;
}

}  // namespace harness::utf8_paths
